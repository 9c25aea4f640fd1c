// The portable text bridge over the real Windows platform, against a field of another program in
// the same Wine session (Wine has no UI Automation: the accessibility layer finds no field there).
#include <gtest/gtest.h>

#include "os/active_context.h"
#include "os/insertion.h"
#include "os/selection.h"
#include "platform/windows/windows_text_services.h"
#include "windows_apps.h"

namespace parlex::os {
namespace {

using namespace testing_windows;

const std::string kUsersClipboard = "user's clipboard";

class WindowsTextBridgeTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(copyByAnotherProgram(kUsersClipboard));
        // Counted after the copy has finished, so that the setup's own change isn't taken for one
        // made by the test.
        changes = services.platform().clipboard.changeCount(Selection::Clipboard);
    }

    Platform& platform() { return services.platform(); }
    // The text alone would miss a clipboard that was overwritten and then given back with the same
    // text; the change count shows that too.
    bool clipboardUntouched() {
        return platform().clipboard.changeCount(Selection::Clipboard) == changes &&
               platform().clipboard.readText(Selection::Clipboard) == kUsersClipboard;
    }

    WindowsTextServices services;
    std::uint64_t changes = 0;
};

TEST_F(WindowsTextBridgeTest, InsertsAtTheCaretKeepingTheFieldsTextWithEveryStrategy) {
    for (const char* strategy : {"auto", "clipboard", "typing"}) {
        // A new field for each strategy: the previous one's process ends with the loop body, so no
        // strategy sees text left by another.
        FieldWindow field({.text = "Hello world", .selectionStart = 5, .selectionEnd = 5});
        ASSERT_TRUE(field.ready()) << strategy;

        insertText(platform(), ", dëar 🎉", strategy);

        EXPECT_EQ(field.waitForText("Hello, dëar 🎉 world"), "Hello, dëar 🎉 world") << strategy;
        // The caret ends behind the inserted text, in UTF-16 units: 5 before it, 7 for ", dëar "
        // and 2 for the emoji's surrogate pair make 14.
        EXPECT_EQ(field.selection(), std::pair(14, 14)) << strategy;
        // Only the text is compared here, since a paste may write to the clipboard and restore it,
        // which moves the change count.
        EXPECT_EQ(platform().clipboard.readText(Selection::Clipboard), kUsersClipboard) << strategy;
    }
}

TEST_F(WindowsTextBridgeTest, TheTypingStrategyLeavesTheClipboardAlone) {
    FieldWindow field({.text = "> ", .selectionStart = 2, .selectionEnd = 2});
    ASSERT_TRUE(field.ready());

    insertText(platform(), "日本 Ωmega", "typing");

    EXPECT_EQ(field.waitForText("> 日本 Ωmega"), "> 日本 Ωmega");
    // Stricter than the check after each strategy above: typing must not even write to the
    // clipboard and put it back.
    EXPECT_TRUE(clipboardUntouched());
}

TEST_F(WindowsTextBridgeTest, TheSelectionIsCopiedAndTheClipboardGivenBack) {
    {
        // Offsets 6 to 11 cover "wörld": five UTF-16 units, though its "ö" takes two bytes in
        // UTF-8.
        FieldWindow field({.text = "Hello wörld", .selectionStart = 6, .selectionEnd = 11});
        ASSERT_TRUE(field.ready());
        const SelectedText selection = getSelectedText(platform());
        EXPECT_EQ(selection.text, "wörld");
        EXPECT_EQ(selection.via, "clipboard");
        EXPECT_EQ(platform().clipboard.readText(Selection::Clipboard), kUsersClipboard);
    }
    {
        // Both offsets stay at their default of 0, which is a caret and no selection.
        FieldWindow field({.text = "nothing selected"});
        ASSERT_TRUE(field.ready());
        // With nothing selected the copy brings nothing new, and the user's old clipboard text
        // must not be passed off as the selection.
        EXPECT_EQ(getSelectedText(platform()).text, "");
        EXPECT_EQ(platform().clipboard.readText(Selection::Clipboard), kUsersClipboard);
    }
}

TEST_F(WindowsTextBridgeTest, NamesTheForegroundApplicationByItsExecutableAndBringsItBack) {
    // A second program of its own name, so that the two are told apart by their executables.
    const auto other = std::filesystem::temp_directory_path() / "parlex_other_target.exe";
    // FALSE lets the copy replace a file that an earlier run left behind.
    ASSERT_TRUE(CopyFileW(targetProgram().wstring().c_str(), other.wstring().c_str(), FALSE));
    FieldWindow first({.text = "first", .title = "first window"});
    ASSERT_TRUE(first.ready());
    const ActiveContext context = getActiveContext(platform().desktop);
    EXPECT_EQ(context.appName, executableName(targetProgram().filename().string()));
    // The name inside the identifier may differ in case from the file name, which Windows treats
    // as the same, so case is ignored.
    EXPECT_TRUE(equalsIgnoringAsciiCase(executableName(context.appIdentifier), context.appName));
    EXPECT_TRUE(std::filesystem::path(context.appIdentifier).is_absolute()) << context.appIdentifier;
    EXPECT_EQ(context.windowTitle, "first window");
    {
        // The inner block ends this process before the file is deleted below: Windows doesn't
        // delete an executable that is still running.
        FieldWindow second({.text = "second", .title = "second window"}, other);
        ASSERT_TRUE(second.ready());
        // Makes sure the second program is in front; otherwise bringing back the first could
        // succeed without doing anything.
        ASSERT_EQ(getActiveContext(platform().desktop).appName, "parlex_other_target");

        EXPECT_TRUE(activateApp(platform().desktop, context.appIdentifier));
        // The return value alone wouldn't show which window came forward, so the system is asked.
        EXPECT_EQ(GetForegroundWindow(), first.window());
        EXPECT_FALSE(activateApp(platform().desktop, "C:\\no\\such\\program.exe"));
    }
    DeleteFileW(other.wstring().c_str());
}

}  // namespace
}  // namespace parlex::os
