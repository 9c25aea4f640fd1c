/*
 * Checks how the foreground window is described to a caller and how a window is brought forward
 * again from the identifier in that description. Both run over a fake desktop whose window list,
 * active window and refusals are plain fields set by the test. The executable's path is the link:
 * `getActiveContext` reports it as `appIdentifier`, and `activateApp` searches the window list for
 * it. The list is ordered from the topmost window down, which decides between several windows of
 * one program.
 */
#include "os/active_context.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"

namespace parlex::os {
namespace {

struct NameCase {
    const char* path;
    const char* name;
};

// Makes a failing case show its path instead of the bytes of two pointers.
void PrintTo(const NameCase& c, std::ostream* out) { *out << '"' << c.path << '"'; }

class ExecutableName : public testing::TestWithParam<NameCase> {};

TEST_P(ExecutableName, IsTheLastComponentWithoutItsExeEndings) {
    EXPECT_EQ(executableName(GetParam().path), GetParam().name);
}

// Both slashes separate, even mixed in one path. The ending is taken off as often as it occurs, so
// `twice.exe.exe` gives `twice` and `.exe.exe` gives nothing, but only in lower case: `APP.EXE`
// stays whole.
INSTANTIATE_TEST_SUITE_P(
    Paths, ExecutableName,
    testing::Values(NameCase{"/usr/bin/gedit", "gedit"},
                    NameCase{"C:\\Program Files\\Tool\\tool.exe", "tool"},
                    NameCase{"C:/Apps/editor.exe", "editor"}, NameCase{"C:\\mixed/dir\\app.exe", "app"},
                    NameCase{"/opt/APP.EXE", "APP.EXE"}, NameCase{"/opt/app.Exe", "app.Exe"},
                    NameCase{"/opt/twice.exe.exe", "twice"}, NameCase{"/opt/.exe.exe", ""},
                    NameCase{"/opt/app.exe.bak", "app.exe.bak"}, NameCase{"/opt/dir.exe/bin", "bin"},
                    NameCase{"plain", "plain"}, NameCase{"/usr/bin/", ""}, NameCase{"", ""},
                    NameCase{"/opt/ünï/cödé", "cödé"}));

WindowInfo window(WindowId id, std::string exePath, std::string title = "") {
    WindowInfo info;
    info.id = id;
    info.exePath = std::move(exePath);
    info.title = std::move(title);
    return info;
}

TEST(GetActiveContext, DescribesTheForegroundWindowWithEmptyStringsForWhatIsMissing) {
    FakeDesktop desktop;
    EXPECT_EQ(getActiveContext(desktop).appIdentifier, "");

    desktop.windows = {window(1, "/usr/bin/gedit", "notes.txt — Ünïcode"), window(2, "", "Protected")};
    desktop.active = 1;
    const ActiveContext context = getActiveContext(desktop);
    EXPECT_EQ(context.appIdentifier, "/usr/bin/gedit");
    EXPECT_EQ(context.appName, "gedit");
    EXPECT_EQ(context.windowTitle, "notes.txt — Ünïcode");

    // A window whose process is unknown still has a title, so only the two fields derived from the
    // path are empty.
    desktop.active = 2;
    const ActiveContext unknownProcess = getActiveContext(desktop);
    EXPECT_EQ(unknownProcess.appIdentifier, "");
    EXPECT_EQ(unknownProcess.appName, "");
    EXPECT_EQ(unknownProcess.windowTitle, "Protected");

    desktop.active.reset();
    const ActiveContext none = getActiveContext(desktop);
    EXPECT_EQ(none.appName, "");
    EXPECT_EQ(none.windowTitle, "");
}

// Counts how often the window list is asked for, so a test can tell that it was not.
class CountingDesktop : public FakeDesktop {
public:
    std::vector<WindowInfo> visibleWindowsTopFirst() override {
        ++enumerations;
        return FakeDesktop::visibleWindowsTopFirst();
    }
    int enumerations = 0;
};

TEST(ActivateApp, BringsTheTopmostWindowOfTheExecutableForward) {
    CountingDesktop desktop;
    desktop.windows = {window(1, "/usr/bin/xterm"), window(2, "/usr/bin/gedit"), window(3, "/usr/bin/gedit")};

    EXPECT_TRUE(activateApp(desktop, "/usr/bin/gedit"));
    // Windows 2 and 3 both match; 2 stands higher, and it alone is activated.
    EXPECT_EQ(desktop.activations, (std::vector<WindowId>{2}));
}

TEST(ActivateApp, ComparesIgnoringTheCaseOfAsciiLettersOnly) {
    CountingDesktop desktop;
    desktop.windows = {window(1, "/opt/Ärger/App"), window(2, "/usr/bin/gedit")};

    EXPECT_TRUE(activateApp(desktop, "/USR/BIN/GEDIT"));
    // Ä and ä are not folded into each other, so this differs although the ASCII letters match.
    EXPECT_FALSE(activateApp(desktop, "/opt/ärger/app"));
    EXPECT_FALSE(activateApp(desktop, "/usr/bin/gedit2"));
    EXPECT_FALSE(activateApp(desktop, "/usr/bin/gedi"));
    EXPECT_EQ(desktop.activations, (std::vector<WindowId>{2}));
}

TEST(ActivateApp, IsFalseForTheEmptyIdentifierWithoutLookingAtWindows) {
    CountingDesktop desktop;
    // This window's empty path would equal the empty identifier if the two were ever compared.
    desktop.windows = {window(1, "")};

    EXPECT_FALSE(activateApp(desktop, ""));
    EXPECT_EQ(desktop.enumerations, 0);
    EXPECT_TRUE(desktop.activations.empty());
}

TEST(ActivateApp, IsFalseWhenTheWindowManagerDoesNotActivateTheWindow) {
    CountingDesktop desktop;
    desktop.windows = {window(7, "/usr/bin/gedit")};
    desktop.refusesActivation = {7};

    EXPECT_FALSE(activateApp(desktop, "/usr/bin/gedit"));
    // The attempt was made and recorded, so the false result comes from the desktop's refusal.
    EXPECT_EQ(desktop.activations, (std::vector<WindowId>{7}));
}

}  // namespace
}  // namespace parlex::os
