// Insertion and selection capture against real applications (GTK 3, Qt 6, xterm) in the X session
// named by DISPLAY, with a window manager, a session bus and the accessibility bus; skipped
// without a display.
#include <gtest/gtest.h>

#include "os/insertion.h"
#include "os/selection.h"
#include "platform/linux/atspi_bus_switch.h"
#include "target_apps.h"

namespace parlex::os {
namespace {

using namespace testing_session;

// Two different texts, so a test can tell whether each selection got its own content back.
const std::string kUsersClipboard = "user's clipboard";
const std::string kUsersPrimary = "user's primary";

// The fixture puts known text on the clipboard and notes its change count. Each test then starts
// an application, waits until it is ready, and drives insertText or getSelectedText through the
// same real platform.
class X11TextBridgeTest : public testing::Test {
protected:
    void SetUp() override {
        if (!hasDisplay()) GTEST_SKIP() << "needs an X session (DISPLAY)";
        // Created here and not as a plain member, so nothing is set up when the test is skipped.
        real.emplace();
        real->clipboard.writeText(Selection::Clipboard, kUsersClipboard);
        // Taken after the fixture's own write, so an equal count later means that nobody has
        // written since.
        clipboardChanges = real->clipboard.changeCount(Selection::Clipboard);
    }

    void insert(const std::string& text, const std::string& strategy) {
        Platform platform = real->platform();
        insertText(platform, text, strategy);
    }

    SelectedText selected() {
        Platform platform = real->platform();
        return getSelectedText(platform);
    }

    // True once the application has registered on the accessibility bus with its focused field.
    bool accessible() {
        // Registration happens some time after the window appears. Without this wait a test could
        // run before there is a field to find.
        return waitUntil([&] { return real->accessibility.focusedTextField() != nullptr; });
    }

    // The text alone would not do: a paste that restores the clipboard leaves the same text but a
    // higher count.
    bool clipboardUntouched() {
        return real->clipboard.changeCount(Selection::Clipboard) == clipboardChanges &&
               real->clipboard.readText(Selection::Clipboard) == kUsersClipboard;
    }

    std::optional<RealPlatform> real;
    std::uint64_t clipboardChanges = 0;
};

struct Target {
    const char* name;
    // A function instead of a finished list, so the command is built when a test asks for it and
    // not during static initialization.
    std::vector<std::string> (*command)();
};

// googletest finds this by argument type and prints the name instead of the raw bytes of the
// struct.
void PrintTo(const Target& target, std::ostream* out) { *out << target.name; }

const Target kTargets[] = {
    {"GtkEntry", [] { return FieldApp::gtk("entry"); }},
    {"GtkTextView", [] { return FieldApp::gtk("textview"); }},
    {"QtLineEdit", [] { return FieldApp::qt(); }},
};

class AccessibleInsertion : public X11TextBridgeTest,
                            public testing::WithParamInterface<std::tuple<Target, const char*>> {
protected:
    void SetUp() override {
        X11TextBridgeTest::SetUp();
        // GTEST_SKIP in the base only returns from the base's SetUp, so the rest of this one has
        // to be left out explicitly.
        if (IsSkipped()) return;
        // Qt applications expose their controls only when this is set before they start.
        ASSERT_TRUE(os::AtspiBusSwitch().enable());
    }
    std::vector<std::string> command() const { return std::get<0>(GetParam()).command(); }
    std::string strategy() const { return std::get<1>(GetParam()); }
};

TEST_P(AccessibleInsertion, InsertsAtTheCaretWithoutTheClipboard) {
    // A selection from 5 to 5 is empty: it is just the caret after "Hello".
    FieldApp app(command(), {.text = "Hello world", .select = {{5, 5}}});
    ASSERT_TRUE(app.ready(real->desktop));
    ASSERT_TRUE(accessible());

    insert(", dear", strategy());

    const FieldState state = app.waitForText("Hello, dear world");
    EXPECT_EQ(state.text, "Hello, dear world");
    // The caret started at 5 and ", dear" has 6 characters, which gives 11.
    EXPECT_EQ(state.caret, 11);
    EXPECT_TRUE(clipboardUntouched());
}

TEST_P(AccessibleInsertion, ReplacesOnlyTheSelectionAndLeavesTheCaretAfterTheText) {
    // 6 to 11 covers "world"; the ", again" behind it must survive.
    FieldApp app(command(), {.text = "Hello world, again", .select = {{6, 11}}});
    ASSERT_TRUE(app.ready(real->desktop));
    ASSERT_TRUE(accessible());

    insert("thére ✓", strategy());

    const FieldState state = app.waitForText("Hello thére ✓, again");
    EXPECT_EQ(state.text, "Hello thére ✓, again");
    // Counted in characters: 6 plus the 7 of "thére ✓" is 13. Counting UTF-8 bytes would give 16.
    EXPECT_EQ(state.caret, 13);
    EXPECT_FALSE(state.selection);
    EXPECT_TRUE(clipboardUntouched());
}

// Three targets times two strategies make six tests, with names such as "GtkEntry_auto".
INSTANTIATE_TEST_SUITE_P(Targets, AccessibleInsertion,
                         testing::Combine(testing::ValuesIn(kTargets),
                                          testing::Values("accessibility", "auto")),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param);
                         });

TEST_F(X11TextBridgeTest, AReadOnlyEntryGetsNothingThroughAccessibilityAndThePasteInAuto) {
    FieldApp app(FieldApp::gtk("entry"), {.text = "fixed", .readOnly = true});
    ASSERT_TRUE(app.ready(real->desktop));
    ASSERT_TRUE(accessible());

    insert("more", "accessibility");
    // Shows that the "accessibility" strategy does not fall back to the clipboard when the field
    // refuses the text.
    EXPECT_TRUE(clipboardUntouched());

    insert("more", "auto");
    // A changed count together with the old text means that a paste was tried and the clipboard
    // then restored.
    EXPECT_NE(real->clipboard.changeCount(Selection::Clipboard), clipboardChanges) << "no paste was tried";
    EXPECT_EQ(real->clipboard.readText(Selection::Clipboard), kUsersClipboard);
    EXPECT_EQ(app.state().text, "fixed");
}

// NO_AT_BRIDGE keeps GTK off the accessibility bus, so this test does not wait for accessible().
// Only the clipboard's text is compared at the end, since a paste changes the count.
TEST_F(X11TextBridgeTest, AutoPastesWhereTheApplicationIsNotAccessible) {
    FieldApp app(FieldApp::gtk("entry"),
                 {.text = "Hello world", .select = {{5, 5}}, .environment = {"NO_AT_BRIDGE=1"}});
    ASSERT_TRUE(app.ready(real->desktop));

    insert(", dear", "auto");

    EXPECT_EQ(app.waitForText("Hello, dear world").text, "Hello, dear world");
    EXPECT_EQ(real->clipboard.readText(Selection::Clipboard), kUsersClipboard);
}

TEST_F(X11TextBridgeTest, ThePasteStrategyReachesQtAsUserInput) {
    // Enabled before the application starts, so the field is reachable through accessibility and
    // the paste is used only because the strategy asks for it.
    ASSERT_TRUE(os::AtspiBusSwitch().enable());
    FieldApp app(FieldApp::qt(), {.text = "Hello world", .select = {{6, 11}}});
    ASSERT_TRUE(app.ready(real->desktop));

    insert("Qt ✓", "clipboard");

    const FieldState state = app.waitForText("Hello Qt ✓");
    EXPECT_EQ(state.text, "Hello Qt ✓");
    // The text alone does not show how it got there, so the application's own count of edits must
    // have risen too.
    EXPECT_GT(state.edited, 0);
    EXPECT_EQ(real->clipboard.readText(Selection::Clipboard), kUsersClipboard);
}

TEST_F(X11TextBridgeTest, TheTypingStrategyTypesAnyScript) {
    FieldApp app(FieldApp::gtk("entry"), {.text = "> "});
    ASSERT_TRUE(app.ready(real->desktop));

    insert("héllo ✓ 日本 Ωmega", "typing");

    EXPECT_EQ(app.waitForText("> héllo ✓ 日本 Ωmega").text, "> héllo ✓ 日本 Ωmega");
    EXPECT_TRUE(clipboardUntouched());
}

TEST_F(X11TextBridgeTest, ATerminalGetsShiftInsertAndBothSelectionsComeBack) {
    // Written before the terminal starts, so that Primary has known content to come back to after
    // the paste.
    real->clipboard.writeText(Selection::Primary, kUsersPrimary);
    TerminalApp terminal;
    ASSERT_TRUE(terminal.ready(real->desktop));

    insert("echo ✓ pasted", "auto");

    // Gets its own limit of three seconds, and prints what did arrive if the text never matches.
    EXPECT_TRUE(waitUntil([&] { return terminal.received() == "echo ✓ pasted"; }, 3s)) << terminal.received();
    EXPECT_EQ(real->clipboard.readText(Selection::Clipboard), kUsersClipboard);
    EXPECT_EQ(real->clipboard.readText(Selection::Primary), kUsersPrimary);
}

TEST_F(X11TextBridgeTest, SelectionIsReadThroughAccessibilityWithoutTheClipboard) {
    // 6 to 13 is the 7 characters of "wörld ✓" and leaves out the "!". Offsets taken as bytes
    // would cut the text in the wrong place.
    FieldApp app(FieldApp::gtk("entry"), {.text = "Hello wörld ✓!", .select = {{6, 13}}});
    ASSERT_TRUE(app.ready(real->desktop));
    ASSERT_TRUE(accessible());

    const SelectedText selection = selected();

    EXPECT_EQ(selection.text, "wörld ✓");
    EXPECT_EQ(selection.via, "accessibility");
    EXPECT_TRUE(clipboardUntouched());
}

// Each block closes its application before the next one starts, so the second cannot pick up the
// first one's window.
TEST_F(X11TextBridgeTest, TheCopyFallbackRestoresTheClipboardAndNeverReturnsItsOldText) {
    {
        FieldApp app(FieldApp::gtk("entry"),
                     {.text = "Hello wörld", .select = {{6, 11}}, .environment = {"NO_AT_BRIDGE=1"}});
        ASSERT_TRUE(app.ready(real->desktop));
        const SelectedText selection = selected();
        EXPECT_EQ(selection.text, "wörld");
        EXPECT_EQ(selection.via, "clipboard");
        EXPECT_EQ(real->clipboard.readText(Selection::Clipboard), kUsersClipboard);
    }
    {
        FieldApp app(FieldApp::gtk("entry"), {.text = "nothing selected", .environment = {"NO_AT_BRIDGE=1"}});
        ASSERT_TRUE(app.ready(real->desktop));
        const SelectedText selection = selected();
        // With nothing selected, the clipboard still holds the user's text. That text must not be
        // passed off as the selection.
        EXPECT_EQ(selection.text, "");
        EXPECT_EQ(selection.via, "clipboard");
        EXPECT_EQ(real->clipboard.readText(Selection::Clipboard), kUsersClipboard);
    }
}

TEST_F(X11TextBridgeTest, ATerminalsSelectionIsItsPrimarySelectionAndItGetsNoCopyChord) {
    TerminalApp terminal;
    ASSERT_TRUE(terminal.ready(real->desktop));
    const WindowId window = real->desktop.activeWindow()->id;
    // Double-click on the first word the probe printed.
    ASSERT_EQ(
        std::system(
            ("xdotool mousemove --window " + std::to_string(window) + " 20 8 click --repeat 2 1").c_str()),
        0);
    // The terminal takes ownership some time after the click. Reading sooner could find another
    // owner, or none.
    ASSERT_TRUE(
        waitUntil([&] { return real->desktop.selectionOwnerPid(Selection::Primary) == terminal.pid(); }));

    const SelectedText selection = selected();
    EXPECT_EQ(selection.text, "SELECTME");
    EXPECT_EQ(selection.via, "clipboard");

    // This process now owns Primary while the terminal is still in front, so the text there is not
    // the terminal's selection and must not be returned.
    real->clipboard.writeText(Selection::Primary, "selected in another application");
    EXPECT_EQ(selected().text, "");

    // Keys sent by mistake need time to reach the terminal before their absence means anything.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(terminal.received(), "") << "the terminal was sent keys";
}

}  // namespace
}  // namespace parlex::os
