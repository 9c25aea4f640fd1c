// Synthetic keys into another program's field, with the user's own keys held.
#include "platform/windows/windows_keyboard.h"

#include <gtest/gtest.h>

#include "windows_apps.h"

namespace parlex::os {
namespace {

using namespace testing_windows;

class WindowsKeyboardTest : public testing::Test {
protected:
    void TearDown() override {
        // Whatever a test left held is let go.
        userKeys({{VK_SHIFT, true}, {'A', true}});
    }

    WindowsKeyboard keyboard;
};

TEST_F(WindowsKeyboardTest, TypesAnyScriptAtTheCaret) {
    FieldWindow field({.text = "Hello world", .selectionStart = 5, .selectionEnd = 5});
    ASSERT_TRUE(field.ready());

    keyboard.typeText(", dëar 🎉 日本");

    EXPECT_EQ(field.waitForText("Hello, dëar 🎉 日本 world"), "Hello, dëar 🎉 日本 world");
}

TEST_F(WindowsKeyboardTest, AChordLetsTheUsersShiftGoFirst) {
    FieldWindow field({.text = "abc", .selectionStart = 1, .selectionEnd = 1});
    ASSERT_TRUE(field.ready());
    userKeys({{VK_SHIFT, false}});
    ASSERT_TRUE(waitUntil([&] { return has(keyboard.heldModifiers(), Modifier::Shift); }));

    // Right with Shift held would select a character; on its own it moves the caret.
    EXPECT_TRUE(keyboard.sendChord({Modifier::None, ChordKey::Right}));

    EXPECT_TRUE(waitUntil([&] { return field.selection() == std::pair(2, 2); }))
        << field.selection().first << " " << field.selection().second;
    EXPECT_FALSE(has(keyboard.heldModifiers(), Modifier::Shift));
}

TEST_F(WindowsKeyboardTest, NoChordIsSentWhileTheUserKeepsAKeyDown) {
    FieldWindow field({.text = "abc", .selectionStart = 0, .selectionEnd = 0});
    ASSERT_TRUE(field.ready());
    userKeys({{'A', false}});
    ASSERT_TRUE(waitUntil([&] { return field.text() == "aabc" && (GetAsyncKeyState('A') & 0x8000); }));

    EXPECT_FALSE(keyboard.sendChord({Modifier::None, ChordKey::Right}));

    userKeys({{'A', true}});
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(field.selection(), std::pair(1, 1));
}

}  // namespace
}  // namespace parlex::os
