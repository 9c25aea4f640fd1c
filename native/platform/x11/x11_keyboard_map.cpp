/*
 * Translates between shortcut keys, keysyms, key codes and text, working only on the KeyboardMap
 * passed in and never on a display connection. To find the key for a shortcut, keysymFor turns it
 * into a keysym and keycodeFor looks that up in the map. layoutKeys goes the other way and names
 * each key from the text that keysymText gives for its symbols. Zero, or an empty string, means
 * "none" throughout and passes from one step to the next.
 */
#include "x11_keyboard_map.h"

#include <QString>
#include <X11/keysym.h>
#include <xkbcommon/xkbcommon.h>

#include "os/utf8.h"

namespace parlex::os {

namespace {

// Plain and shifted symbols of two groups. KeyboardMap::at answers 0 past perKeycode, so every key
// gets four entries even on a narrower mapping.
constexpr int kNamedColumns = 4;
constexpr std::uint32_t kFirstKeypadKeysym = 0xff80;
constexpr std::uint32_t kLastKeypadKeysym = 0xffbd;

bool isAsciiDigit(const std::string& text) {
    return text.size() == 1 && text[0] >= '0' && text[0] <= '9';
}

// Upper case of one character, kept as it is where the upper case is not one character ("ß").
std::string upperCharacter(const std::string& text) {
    const QString character = QString::fromStdString(text);
    const QString upper = character.toUpper();
    // Sizes are in UTF-16 units: "ß" has 1 and its upper case "SS" has 2, so "ß" stays.
    return upper.size() == character.size() ? upper.toStdString() : text;
}

std::uint32_t namedKeysym(NamedKey key) {
    switch (key) {
    case NamedKey::None: return 0;
    case NamedKey::Space: return XK_space;
    case NamedKey::Enter: return XK_Return;
    case NamedKey::Tab: return XK_Tab;
    case NamedKey::Escape: return XK_Escape;
    case NamedKey::Backspace: return XK_BackSpace;
    case NamedKey::Delete: return XK_Delete;
    case NamedKey::Insert: return XK_Insert;
    case NamedKey::Home: return XK_Home;
    case NamedKey::End: return XK_End;
    case NamedKey::PageUp: return XK_Page_Up;
    case NamedKey::PageDown: return XK_Page_Down;
    case NamedKey::Up: return XK_Up;
    case NamedKey::Down: return XK_Down;
    case NamedKey::Left: return XK_Left;
    case NamedKey::Right: return XK_Right;
    default: break;
    }
    // Relies on the function keys being consecutive in NamedKey. F3 gives 2 and so XK_F1 + 2; a
    // value before F1 wraps to a huge unsigned number and fails the range test.
    const auto f = static_cast<unsigned>(key) - static_cast<unsigned>(NamedKey::F1);
    return f < 24 ? XK_F1 + f : 0;
}

}  // namespace

std::string keysymText(std::uint32_t keysym) {
    const std::uint32_t code = xkb_keysym_to_utf32(keysym);
    // Code 0 means the keysym has no character. Return, Tab, Escape and Delete do have codes, but
    // control codes, which count as no text.
    if (code < 0x20 || code == 0x7f || (code >= 0x80 && code < 0xa0)) return {};
    std::string text;
    appendUtf8(text, code);
    return text;
}

std::uint32_t keysymFor(const Key& key) {
    if (key.named != NamedKey::None) return namedKeysym(key.named);
    const xkb_keysym_t keysym = xkb_utf32_to_keysym(key.character);
    return keysym == XKB_KEY_NoSymbol ? 0 : keysym;
}

std::uint8_t keycodeFor(const KeyboardMap& map, std::uint32_t keysym) {
    if (keysym == 0) return 0;
    // Columns form the outer loop so that a plain symbol on a high key code beats a shifted one on
    // a low key code.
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
            key.symbols.push_back(keypad ? std::string() : keysymText(keysym));
        }
        const std::string& plain = key.symbols.at(0);
        const std::string& shifted = key.symbols.at(1);
        // A digit on either level names the key: with "&" plain and "1" shifted the name is "1",
        // while "a" becomes "A". The space key and keys without a plain character stay nameless
        // and are left out.
        if (isAsciiDigit(plain)) key.name = plain;
        else if (isAsciiDigit(shifted)) key.name = shifted;
        else if (!plain.empty() && plain != " ") key.name = upperCharacter(plain);
        if (!key.name.empty()) keys.push_back(std::move(key));
    }
    return keys;
}

}  // namespace parlex::os
