#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "platform/shortcut_grabber.h"

namespace parlex::os {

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

// The keysym a shortcut's main key stands for, 0 for none.
std::uint32_t keysymFor(const Key& key);

std::vector<LayoutKey> layoutKeys(const KeyboardMap& map);

// The character a keysym types (UTF-8), empty for none (function keys, dead keys, modifiers).
std::string keysymText(std::uint32_t keysym);

}  // namespace parlex::os
