#pragma once

#include <cstdint>

namespace parlex::os {

enum class Modifier : unsigned { None = 0, Control = 1, Shift = 2, Alt = 4, Super = 8 };

constexpr Modifier operator|(Modifier a, Modifier b) {
    return static_cast<Modifier>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool has(Modifier set, Modifier m) {
    return (static_cast<unsigned>(set) & static_cast<unsigned>(m)) != 0;
}

// Keys that type no character, by the names shortcuts give them.
enum class NamedKey : std::uint8_t {
    None,
    Space,
    Enter,
    Tab,
    Escape,
    Backspace,
    Delete,
    Insert,
    Home,
    End,
    PageUp,
    PageDown,
    Up,
    Down,
    Left,
    Right,
    F1,  // F1 to F24 follow in order
    F24 = F1 + 23,
};

// The function key Fn, for n from 1 to 24.
constexpr NamedKey functionKey(int n) {
    return static_cast<NamedKey>(static_cast<int>(NamedKey::F1) + n - 1);
}

// The main key of a shortcut: a named key, or else the key that types `character` (lower case) on
// the current keyboard layout.
struct Key {
    NamedKey named = NamedKey::None;
    char32_t character = 0;

    bool operator==(const Key&) const = default;
};

// A shortcut as the keyboard gives it: modifiers held and a main key.
struct KeyChord {
    Modifier modifiers = Modifier::None;
    Key key;

    bool operator==(const KeyChord&) const = default;
};

}  // namespace parlex::os
