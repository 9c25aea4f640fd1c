#include "keymap_keys.h"

#include <xkbcommon/xkbcommon.h>

namespace parlex::os {

namespace {

constexpr std::uint32_t kEvdevOffset = 8;

}  // namespace

std::optional<LayoutStroke> strokeFor(xkb_keymap* keymap, std::uint32_t keysym) {
    if (!keymap || keysym == XKB_KEY_NoSymbol) return std::nullopt;
    for (xkb_level_index_t level = 0; level < 2; ++level) {
        for (xkb_keycode_t code = xkb_keymap_min_keycode(keymap); code <= xkb_keymap_max_keycode(keymap); ++code) {
            if (code < kEvdevOffset || level >= xkb_keymap_num_levels_for_key(keymap, code, 0)) continue;
            const xkb_keysym_t* symbols = nullptr;
            const int count = xkb_keymap_key_get_syms_by_level(keymap, code, 0, level, &symbols);
            if (count == 1 && symbols[0] == keysym) return LayoutStroke{code - kEvdevOffset, level == 1};
        }
    }
    return std::nullopt;
}

}  // namespace parlex::os
