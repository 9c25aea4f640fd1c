// Global shortcuts through the low-level keyboard hook, with the user's keys given as injected input.
#include "platform/windows/windows_shortcut_grabber.h"

#include <gtest/gtest.h>

#include "platform/windows/windows_keyboard.h"
#include "windows_apps.h"

namespace parlex::os {
namespace {

using namespace testing_windows;

// A key is given either by its character, here a lower-case one with `NamedKey::None`, or by its
// name with a zero character, as for F9 below.
const KeyChord kCtrlAltK{Modifier::Control | Modifier::Alt, Key{NamedKey::None, U'k'}};
const KeyChord kF9{Modifier::None, Key{functionKey(9), 0}};

class WindowsShortcutGrabberTest : public testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
        // working hook.
        ASSERT_TRUE(grabber.available());
        grabber.setListener({[this](const KeyChord& chord, bool pressed) { heard.emplace_back(chord, pressed); }, {}});
    }

    WindowsShortcutGrabber grabber;
    std::vector<std::pair<KeyChord, bool>> heard;
};

TEST_F(WindowsShortcutGrabberTest, AHeldChordGivesOnePressAndOneReleaseAndNeverReachesTheField) {
    FieldWindow field({.text = "abc", .selectionStart = 3, .selectionEnd = 3});
    ASSERT_TRUE(field.ready());
    // `grab` returns the reason for a failure, so nullopt means the chord was taken.
    ASSERT_EQ(grabber.grab(kCtrlAltK, ""), std::nullopt);
    ASSERT_EQ(grabber.grab(kF9, ""), std::nullopt);

    // K repeats while held.
    userKeys({{VK_CONTROL, false}, {VK_MENU, false}, {'K', false}, {'K', false}, {'K', false}, {'K', true},
              {VK_MENU, true}, {VK_CONTROL, true}});
    // Dispatches what is waiting for this thread before `heard` is read.
    pumpMessages(300ms);
    // The three K downs count as one press, and the K up gives the release although both modifiers
    // are still down at that point.
    EXPECT_EQ(heard, (std::vector<std::pair<KeyChord, bool>>{{kCtrlAltK, true}, {kCtrlAltK, false}}));

    // K alone is no grabbed chord: the field gets it.
    heard.clear();
    userKeys({{'K', false}, {'K', true}});
    // Exactly one "k" after "abc" also shows that none of the three K downs of the chord got
    // through earlier.
    EXPECT_EQ(field.waitForText("abck"), "abck");
    pumpMessages(100ms);
    EXPECT_TRUE(heard.empty());

    // Released, the chord is the user's own again.
    grabber.release(kF9);
    // F9 was grabbed at the start of the test, so silence here is due to the release.
    userKeys({{VK_F9, false}, {VK_F9, true}});
    pumpMessages(200ms);
    EXPECT_TRUE(heard.empty());
}

TEST_F(WindowsShortcutGrabberTest, ParlexsOwnKeysPassAndAChordAnotherProgramHoldsIsTaken) {
    FieldWindow field({.text = ""});
    ASSERT_TRUE(field.ready());
    // A plain q is grabbed, so the one typed next would be swallowed and heard if it were taken
    // for the user's.
    ASSERT_EQ(grabber.grab({Modifier::None, Key{NamedKey::None, U'q'}}, ""), std::nullopt);
    WindowsKeyboard().typeText("q");
    EXPECT_EQ(field.waitForText("q"), "q");
    pumpMessages(100ms);
    EXPECT_TRUE(heard.empty());

    // With no window the hot key belongs to this thread, which plays the other program here. A
    // combination can be registered only once, so the grab of the same chord has to fail. The id 7
    // must match the one unregistered below.
    ASSERT_TRUE(RegisterHotKey(nullptr, 7, MOD_CONTROL | MOD_ALT, 'J'));
    EXPECT_EQ(grabber.grab({Modifier::Control | Modifier::Alt, Key{NamedKey::None, U'j'}}, ""), GrabFailure::Taken);
    UnregisterHotKey(nullptr, 7);
}

TEST_F(WindowsShortcutGrabberTest, NamesTheKeysOfTheLayout) {
    const auto keys = grabber.layoutKeys();
    // The symbols of the first key with the name. An unknown name gives an empty list, which fails
    // the comparisons below without ending the test.
    const auto named = [&](const std::string& name) {
        for (const LayoutKey& key : keys) {
            if (key.name == name) return key.symbols;
        }
        return std::vector<std::string>{};
    };
    // The plain character comes before the shifted one. These pairs, "1" with "!" above all,
    // suppose a layout such as the US one.
    EXPECT_EQ(named("A"), (std::vector<std::string>{"a", "A"}));
    EXPECT_EQ(named("1"), (std::vector<std::string>{"1", "!"}));
}

}  // namespace
}  // namespace parlex::os
