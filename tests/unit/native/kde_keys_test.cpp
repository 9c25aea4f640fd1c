// KDE's key codes for Parlex's accelerators, and the keys of a layout that fake input presses.
#include <gtest/gtest.h>

#include <memory>
#include <variant>
#include <xkbcommon/xkbcommon.h>

#include "platform/kde/kde_key_codes.h"
#include "platform/kde/keymap_keys.h"
#include "shell/accelerator.h"

namespace parlex::os {
namespace {

TEST(KdeKeyCodes, GiveTheToolkitsKeyWithTheModifiersBits) {
    const std::pair<const char*, int> cases[] = {
        {"CmdOrCtrl+Shift+Space", 0x04000000 | 0x02000000 | 0x20},
        {"Alt+Super+K", 0x08000000 | 0x10000000 | 'K'},
        {"Ctrl+Enter", 0x04000000 | 0x01000004},
        {"Ctrl+PageDown", 0x04000000 | 0x01000017},
        {"Super+ArrowLeft", 0x10000000 | 0x01000012},
        {"F5", 0x01000034},
        {"Shift+F24", 0x02000000 | 0x01000047},
        {"Ctrl+1", 0x04000000 | '1'},
        {"Ctrl+/", 0x04000000 | '/'},
        // Letters past ASCII in upper case, as the toolkit names their keys.
        {"Ctrl+É", 0x04000000 | 0xC9},
        {"Ctrl+ж", 0x04000000 | 0x416},
    };
    for (const auto& [accelerator, code] : cases) {
        const auto chord = shell::parseAccelerator(QString::fromUtf8(accelerator));
        EXPECT_EQ(kdeKeyCode(std::get<KeyChord>(chord)), code) << accelerator;
    }
    EXPECT_EQ(kdeKeyCode(KeyChord{Modifier::Control, Key{}}), std::nullopt);
}

struct KeymapDeleter {
    void operator()(xkb_keymap* keymap) const { xkb_keymap_unref(keymap); }
};

std::unique_ptr<xkb_keymap, KeymapDeleter> keymapOf(const char* layout) {
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    const xkb_rule_names names{"evdev", "pc105", layout, "", ""};
    std::unique_ptr<xkb_keymap, KeymapDeleter> keymap(xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS));
    xkb_context_unref(context);
    return keymap;
}

// evdev codes: 16 is the key of Q on a US keyboard, 30 of A, 2 of 1, 47 of V, 57 the space bar.
TEST(KeymapStrokes, FindTheLayoutsKeyAndWhetherShiftGoesWithIt) {
    const struct {
        const char* layout;
        std::uint32_t keysym;
        std::optional<LayoutStroke> stroke;
    } cases[] = {
        {"us", XKB_KEY_v, LayoutStroke{47, false}},
        {"us", XKB_KEY_V, LayoutStroke{47, true}},
        {"us", XKB_KEY_exclam, LayoutStroke{2, true}},
        {"us", XKB_KEY_1, LayoutStroke{2, false}},
        {"us", XKB_KEY_space, LayoutStroke{57, false}},
        {"us", XKB_KEY_Return, LayoutStroke{28, false}},
        {"us", XKB_KEY_eacute, std::nullopt},
        // French: A where a US keyboard has Q, digits with Shift, é on its own key.
        {"fr", XKB_KEY_a, LayoutStroke{16, false}},
        {"fr", XKB_KEY_1, LayoutStroke{2, true}},
        {"fr", XKB_KEY_eacute, LayoutStroke{3, false}},
        {"fr", XKB_KEY_v, LayoutStroke{47, false}},
    };
    for (const auto& c : cases) {
        const auto keymap = keymapOf(c.layout);
        ASSERT_TRUE(keymap) << c.layout;
        EXPECT_EQ(strokeFor(keymap.get(), c.keysym), c.stroke) << c.layout << " " << std::hex << c.keysym;
    }
    EXPECT_EQ(strokeFor(nullptr, XKB_KEY_a), std::nullopt);
}

}  // namespace
}  // namespace parlex::os
