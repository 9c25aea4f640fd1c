/*
 * Checks the sequence of key presses and releases that a chord or a piece of text becomes, each
 * stroke being a key symbol and whether it goes down.
 */
#include "platform/linux/remote_desktop_keys.h"

#include <gtest/gtest.h>

namespace parlex::os {
namespace {

// Each key is released before the next is pressed, as typed text requires.
std::vector<KeyStroke> tapped(std::initializer_list<std::uint32_t> keysyms) {
    std::vector<KeyStroke> strokes;
    for (std::uint32_t keysym : keysyms) {
        strokes.push_back({keysym, true});
        strokes.push_back({keysym, false});
    }
    return strokes;
}

// Modifiers are released in the reverse of the order they were pressed: Control, Shift, C down,
// then C, Shift, Control up.
TEST(RemoteDesktopKeys, ChordsHoldTheirModifiersAroundTheKey) {
    EXPECT_EQ(strokesOf(Chord{Modifier::Control, ChordKey::V}),
              (std::vector<KeyStroke>{{0xFFE3, true}, {'v', true}, {'v', false}, {0xFFE3, false}}));
    EXPECT_EQ(strokesOf(Chord{Modifier::Control | Modifier::Shift, ChordKey::C}),
              (std::vector<KeyStroke>{{0xFFE3, true}, {0xFFE1, true}, {'c', true}, {'c', false}, {0xFFE1, false},
                                      {0xFFE3, false}}));
    EXPECT_EQ(strokesOf(Chord{Modifier::Shift, ChordKey::Insert}),
              (std::vector<KeyStroke>{{0xFFE1, true}, {0xFF63, true}, {0xFF63, false}, {0xFFE1, false}}));
    EXPECT_EQ(strokesOf(Chord{Modifier::None, ChordKey::Right}), tapped({0xFF53}));
}

TEST(RemoteDesktopKeys, TextIsTypedCharacterByCharacterInAnyScript) {
    // "é" is two bytes of UTF-8 but gives a single tap, 0xE9, so the text is decoded into
    // characters first.
    EXPECT_EQ(strokesOf(std::string("Hé\n\t")), tapped({'H', 0xE9, 0xFF0D, 0xFF09}));
    // Outside Latin-1, the character's own Unicode key symbol; a Windows line end is one Return.
    EXPECT_EQ(strokesOf(std::string("€ 🎉\r\n")), tapped({0x10020AC, ' ', 0x101F389, 0xFF0D}));
    EXPECT_TRUE(strokesOf(std::string()).empty());
}

}  // namespace
}  // namespace parlex::os
