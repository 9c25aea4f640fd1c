/*
 * Converts between characters, keysyms and keycodes over a table of keys by columns. For a grab,
 * keysymForCharacter turns a character into a keysym and keycodeFor searches the table for the key
 * carrying it; for display, layoutKeys reads the first columns of the table through keysymText and
 * names the keys. No state is kept, so a result holds for the map passed in and goes stale when
 * the layout changes.
 */
#include "shell/keyboard_map.h"

#include <xkbcommon/xkbcommon.h>

namespace parlex::shell {

namespace {

constexpr int kNamedColumns = 4;
constexpr std::uint32_t kFirstKeypadKeysym = 0xff80;
constexpr std::uint32_t kLastKeypadKeysym = 0xffbd;

bool isAsciiDigit(const QString& text) {
    return text.size() == 1 && text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9');
}

// Upper case of one character, kept as it is where the upper case is not one character ("ß").
QString upperCharacter(const QString& text) {
    const QString upper = text.toUpper();
    return upper.size() == text.size() ? upper : text;
}

}  // namespace

QString keysymText(std::uint32_t keysym) {
    const std::uint32_t code = xkb_keysym_to_utf32(keysym);
    // Also catches 0, the answer for a keysym without a character, and keys such as Return, which
    // convert to control characters.
    if (code < 0x20 || code == 0x7f || (code >= 0x80 && code < 0xa0)) return {};
    const char32_t character = code;
    return QString::fromUcs4(&character, 1);
}

std::uint32_t keysymForCharacter(char32_t character) {
    const xkb_keysym_t keysym = xkb_utf32_to_keysym(character);
    return keysym == XKB_KEY_NoSymbol ? 0 : keysym;
}

std::uint8_t keycodeFor(const KeyboardMap& map, std::uint32_t keysym) {
    // Unfilled cells of the table hold 0 too, so a search for it would find an unrelated key.
    if (keysym == 0) return 0;
    // Columns form the outer loop so that a plain symbol on keycode 20 beats the same symbol
    // shifted on keycode 10.
    for (int column = 0; column < map.perKeycode; ++column) {
        for (int index = 0; index < map.keycodeCount(); ++index) {
            if (map.at(index, column) == keysym) return static_cast<std::uint8_t>(map.minKeycode + index);
        }
    }
    return 0;
}

std::vector<LayoutKey> layoutKeys(const KeyboardMap& map) {
    std::vector<LayoutKey> keys;
    for (int index = 0; index < map.keycodeCount(); ++index) {
        LayoutKey key;
        for (int column = 0; column < kNamedColumns; ++column) {
            // The keypad's digits and signs name the main keys; shortcuts use those.
            const std::uint32_t keysym = map.at(index, column);
            const bool keypad = keysym >= kFirstKeypadKeysym && keysym <= kLastKeypadKeysym;
            // Keypad cells stay as empty strings, keeping the index in `symbols` equal to the
            // column.
            key.symbols << (keypad ? QString() : keysymText(keysym));
        }
        const QString& plain = key.symbols.at(0);
        const QString& shifted = key.symbols.at(1);
        // A key giving "&" plain and "1" shifted is named "1"; one giving "a" becomes "A".
        if (isAsciiDigit(plain)) key.name = plain;
        else if (isAsciiDigit(shifted)) key.name = shifted;
        else if (!plain.isEmpty() && plain != QLatin1String(" ")) key.name = upperCharacter(plain);
        if (!key.name.isEmpty()) keys.push_back(std::move(key));
    }
    return keys;
}

}  // namespace parlex::shell
