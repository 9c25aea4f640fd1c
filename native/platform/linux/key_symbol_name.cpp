/*
 * Names a key in the X keysym spelling, which both the GNOME and the portal syntax build on. Named
 * keys go through a fixed table, and characters are looked up in xkbcommon.
 */
#include "key_symbol_name.h"

#include <xkbcommon/xkbcommon.h>

#include <array>

namespace parlex::os {

namespace {

std::optional<std::string> namedKeySymbol(NamedKey key) {
    if (key >= NamedKey::F1 && key <= NamedKey::F24) {
        // This relies on F1 to F24 being consecutive in the enum: F5 lies 4 after F1, and adding 1
        // gives "F5".
        return "F" + std::to_string(static_cast<int>(key) - static_cast<int>(NamedKey::F1) + 1);
    }
    switch (key) {
    case NamedKey::Space: return "space";
    case NamedKey::Enter: return "Return";
    case NamedKey::Tab: return "Tab";
    case NamedKey::Escape: return "Escape";
    case NamedKey::Backspace: return "BackSpace";
    case NamedKey::Delete: return "Delete";
    case NamedKey::Insert: return "Insert";
    case NamedKey::Home: return "Home";
    case NamedKey::End: return "End";
    case NamedKey::PageUp: return "Page_Up";
    case NamedKey::PageDown: return "Page_Down";
    case NamedKey::Up: return "Up";
    case NamedKey::Down: return "Down";
    case NamedKey::Left: return "Left";
    case NamedKey::Right: return "Right";
    // Named keys without an entry here end as no name, which callers report as a key that cannot
    // be bound.
    default: return std::nullopt;
    }
}

// The symbol name of the key that types `character`: "k", "slash", "eacute", "U4E2D".
std::optional<std::string> characterSymbol(char32_t character) {
    const xkb_keysym_t keysym = xkb_utf32_to_keysym(character);
    if (keysym == XKB_KEY_NoSymbol) return std::nullopt;
    std::array<char, 64> name{};
    if (xkb_keysym_get_name(keysym, name.data(), name.size()) <= 0) return std::nullopt;
    return std::string(name.data());
}

}  // namespace

// A named key takes precedence; the character is read only when there is none.
std::optional<std::string> keySymbolName(const Key& key) {
    return key.named != NamedKey::None ? namedKeySymbol(key.named) : characterSymbol(key.character);
}

}  // namespace parlex::os
