#pragma once

#include <cstdint>
#include <optional>

struct xkb_keymap;

namespace parlex::os {

// A key to press for a key symbol on the user's layout: its evdev code (the keymap's code less 8)
// and whether Shift goes with it.
struct LayoutStroke {
    std::uint32_t key = 0;
    bool shift = false;

    bool operator==(const LayoutStroke&) const = default;
};

// The key of the keymap's first layout that types `keysym`: one that types it alone wins over one
// that types it with Shift; among equals the lowest code (the main block before the keypad).
// nullopt when no key of that layout types it on those two levels.
std::optional<LayoutStroke> strokeFor(xkb_keymap* keymap, std::uint32_t keysym);

}  // namespace parlex::os
