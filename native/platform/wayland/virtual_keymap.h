#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/keyboard.h"

namespace parlex::os {

// The keymap Parlex's virtual keyboard carries: the modifiers, the keys of its chords, Return, and
// one key for each other character it has to type, whatever the user's layout. Key numbers are the
// evdev codes the virtual keyboard sends (the keymap's codes less 8).
struct VirtualKeymap {
    std::string text;  // the keymap in XKB's text format
    // The key that types each character (newlines type Return).
    std::map<char32_t, std::uint32_t> characterKeys;

    static constexpr std::uint32_t kControl = 1, kShift = 2, kAlt = 3, kSuper = 4;
    static constexpr std::uint32_t kV = 5, kC = 6, kInsert = 7, kRight = 8, kReturn = 9;
    // The modifier masks of the modifiers events, as the keymap's real modifiers give them.
    static constexpr std::uint32_t kShiftMask = 1u << 0, kControlMask = 1u << 2, kAltMask = 1u << 3,
                                   kSuperMask = 1u << 6;

    static std::uint32_t keyOf(ChordKey key);
    static std::uint32_t maskOf(Modifier modifiers);
};

// The keymap for chords and for typing `characters` (UTF-32; characters no key symbol names are
// left out).
VirtualKeymap virtualKeymap(const std::u32string& characters = {});

}  // namespace parlex::os
