/*
 * Compiles the text of the generated keymap with xkbcommon and reads back what its keys type.
 * Compiled turns the text into a keymap, and the tests compare its symbols and modifier bits with
 * the key numbers and masks that VirtualKeymap gives out. Each test first asserts that the text
 * compiled, since the lookups need a keymap.
 */
#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon.h>

#include <memory>

#include "platform/wayland/virtual_keymap.h"

using namespace parlex::os;

namespace {

// The keymap as the compositor compiles it, with a state to read what each key types.
struct Compiled {
    std::unique_ptr<xkb_context, decltype(&xkb_context_unref)> context{xkb_context_new(XKB_CONTEXT_NO_FLAGS), xkb_context_unref};
    std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)> keymap{nullptr, xkb_keymap_unref};

    // xkbcommon returns null for text it cannot compile, which leaves keymap empty for the tests
    // to assert on.
    explicit Compiled(const std::string& text) {
        keymap.reset(xkb_keymap_new_from_string(context.get(), text.c_str(), XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS));
    }
    // XKB keycodes are evdev codes plus 8, so evdev 47 is looked up as 55. Only the first layout's
    // unshifted level is read, and a key without exactly one symbol there gives NoSymbol.
    xkb_keysym_t symbol(std::uint32_t evdevKey) const {
        const xkb_keysym_t* symbols = nullptr;
        return xkb_keymap_key_get_syms_by_level(keymap.get(), evdevKey + 8, 0, 0, &symbols) == 1 ? symbols[0] : XKB_KEY_NoSymbol;
    }
    // The modifier's index is its bit position: index 2 gives the mask 4.
    std::uint32_t mask(const char* modifier) const { return 1u << xkb_keymap_mod_get_index(keymap.get(), modifier); }
};

}  // namespace

TEST(VirtualKeymap, CompilesWithTheChordKeysAndTheModifierMasksItSends) {
    const Compiled compiled(virtualKeymap().text);
    ASSERT_TRUE(compiled.keymap);
    EXPECT_EQ(compiled.symbol(VirtualKeymap::keyOf(ChordKey::V)), XKB_KEY_v);
    EXPECT_EQ(compiled.symbol(VirtualKeymap::keyOf(ChordKey::C)), XKB_KEY_c);
    EXPECT_EQ(compiled.symbol(VirtualKeymap::keyOf(ChordKey::Insert)), XKB_KEY_Insert);
    EXPECT_EQ(compiled.symbol(VirtualKeymap::keyOf(ChordKey::Right)), XKB_KEY_Right);
    EXPECT_EQ(compiled.symbol(VirtualKeymap::kControl), XKB_KEY_Control_L);
    EXPECT_EQ(VirtualKeymap::maskOf(Modifier::Control | Modifier::Shift),
              compiled.mask(XKB_MOD_NAME_CTRL) | compiled.mask(XKB_MOD_NAME_SHIFT));
    EXPECT_EQ(VirtualKeymap::maskOf(Modifier::Alt | Modifier::Super), compiled.mask(XKB_MOD_NAME_ALT) | compiled.mask(XKB_MOD_NAME_LOGO));
}

TEST(VirtualKeymap, GivesEveryCharacterOfTheTextAKeyOnce) {
    const VirtualKeymap keymap = virtualKeymap(U"Çà ét€ 漢\nvV");
    const Compiled compiled(keymap.text);
    ASSERT_TRUE(compiled.keymap);
    // The line break is left out because it goes to the Return key, checked below.
    for (const char32_t character : std::u32string(U"Çà ét€ 漢vV")) {
        ASSERT_TRUE(keymap.characterKeys.contains(character)) << static_cast<std::uint32_t>(character);
        EXPECT_EQ(compiled.symbol(keymap.characterKeys.at(character)), xkb_utf32_to_keysym(character));
    }
    EXPECT_EQ(keymap.characterKeys.at(U'\n'), VirtualKeymap::kReturn);
    EXPECT_EQ(compiled.symbol(VirtualKeymap::kReturn), XKB_KEY_Return);
    // Eleven characters, but the space occurs twice and shares one key; v and V count separately.
    EXPECT_EQ(keymap.characterKeys.size(), 10u);
}
