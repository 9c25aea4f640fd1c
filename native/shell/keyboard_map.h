#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace parlex::shell {

// The keyboard's current core mapping: for every keycode from `minKeycode` on, `perKeycode`
// keysyms (columns 0 and 1 are the first group's plain and shifted symbols, 2 and 3 the second
// group's, the rest further levels).
struct KeyboardMap {
    std::uint8_t minKeycode = 8;
    int perKeycode = 0;
    std::vector<std::uint32_t> keysyms;

    int keycodeCount() const { return perKeycode > 0 ? static_cast<int>(keysyms.size()) / perKeycode : 0; }
    std::uint32_t at(int index, int column) const {
        return column < perKeycode ? keysyms[static_cast<std::size_t>(index * perKeycode + column)] : 0;
    }
};

// The key that carries the keysym on this mapping, 0 when none does. A key that gives the symbol
// without Shift wins over one that gives it with Shift, which wins over the other groups and
// levels; among equals the lowest keycode (the main block before the keypad).
std::uint8_t keycodeFor(const KeyboardMap& map, std::uint32_t keysym);

// A key that types characters, as the shortcut recorder names it: `name` is the accelerator's key
// token for it (a digit the key carries, else its plain character upper-cased), `symbols` the
// characters of columns 0 to 3 (empty where a column has none).
struct LayoutKey {
    QString name;
    QStringList symbols;
};

std::vector<LayoutKey> layoutKeys(const KeyboardMap& map);

// The character a keysym types, empty for none (function keys, dead keys, modifiers).
QString keysymText(std::uint32_t keysym);

// The keysym of one character, 0 for none.
std::uint32_t keysymForCharacter(char32_t character);

}  // namespace parlex::shell
