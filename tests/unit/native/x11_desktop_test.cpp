// Runs against real windows in the X session named by DISPLAY (window manager included);
// skipped without one.
#include "platform/x11/x11_desktop.h"

#include <gtest/gtest.h>

#include "os/active_context.h"
#include "target_apps.h"

namespace parlex::os {
namespace {

using namespace testing_session;

// Each test opens real programs through FieldApp or TerminalApp, waits for ready(desktop), then
// puts its questions to the same X11Desktop. The tests use activeWindow() straight after that, so
// the ready assertion has to come first.
class X11DesktopTest : public testing::Test {
protected:
    void SetUp() override {
        if (!hasDisplay()) GTEST_SKIP() << "needs an X session (DISPLAY)";
    }

    // canonical() follows symbolic links, because the tests compare this with the executable path
    // reported for the running process. It throws if kPython does not exist.
    static std::string python() { return std::filesystem::canonical(kPython).string(); }

    // Polls, since the window manager changes the active window in its own time. A moment with no
    // active window counts as "not yet", not as a failure.
    bool isActive(int pid) {
        return waitUntil([&] {
            const auto window = desktop.activeWindow();
            return window && window->pid == pid;
        });
    }

    // Returns void because ASSERT_EQ needs that. A failed command ends this helper and marks the
    // test failed, but the calling test goes on.
    static void run(const std::string& command) { ASSERT_EQ(std::system(command.c_str()), 0) << command; }

    // Constructed before SetUp runs, so its constructor also runs in sessions without a display.
    X11Desktop desktop;
};

TEST_F(X11DesktopTest, ActiveContextNamesTheForegroundProcessAndTitle) {
    FieldApp app(FieldApp::gtk("entry"), {.title = "Grüße — ✓ context"});
    ASSERT_TRUE(app.ready(desktop));

    const ActiveContext context = getActiveContext(desktop);

    EXPECT_EQ(context.appIdentifier, python());
    EXPECT_EQ(context.appName, executableName(python()));
    EXPECT_EQ(context.windowTitle, "Grüße — ✓ context");
}

TEST_F(X11DesktopTest, FallsBackToTheServersProcessIdAndTheOldTitleProperty) {
    TerminalApp terminal("Grüße");
    ASSERT_TRUE(terminal.ready(desktop));
    const WindowId id = desktop.activeWindow()->id;
    // With both properties gone from the live window, the second activeWindow() call has to find
    // the process id and the title elsewhere. The umlaut also checks how the old title property is
    // decoded.
    run("xprop -id " + std::to_string(id) + " -remove _NET_WM_PID -remove _NET_WM_NAME");

    const auto window = desktop.activeWindow();

    ASSERT_TRUE(window);
    EXPECT_EQ(window->pid, terminal.pid());
    EXPECT_EQ(window->exePath, "/usr/bin/xterm");
    EXPECT_EQ(window->title, "Grüße");
    EXPECT_EQ(window->windowClass, "XTerm");
}

TEST_F(X11DesktopTest, ActivateAppBringsBackTheTopmostWindowOfTheExecutable) {
    FieldApp lower(FieldApp::gtk("entry"), {.title = "lower"});
    ASSERT_TRUE(lower.ready(desktop));
    FieldApp upper(FieldApp::gtk("entry"), {.title = "upper"});
    ASSERT_TRUE(upper.ready(desktop));
    // Opened last, so that neither Python window is active when activateApp is asked for one.
    TerminalApp terminal;
    ASSERT_TRUE(terminal.ready(desktop));

    std::string shouted = python();
    // The upper-cased path must still match, so "/usr/bin/x" would be found as "/USR/BIN/X". The
    // cast to unsigned char is needed because toupper is undefined for negative values.
    for (char& c : shouted) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_TRUE(activateApp(desktop, shouted));
    // Read without polling: the new window must already be the active one when activateApp
    // returns.
    EXPECT_EQ(getActiveContext(desktop).windowTitle, "upper");

    EXPECT_TRUE(activateApp(desktop, "/usr/bin/xterm"));
    EXPECT_TRUE(isActive(terminal.pid()));
    EXPECT_FALSE(activateApp(desktop, ""));
    EXPECT_FALSE(activateApp(desktop, "/usr/bin/no-such-program"));
}

TEST_F(X11DesktopTest, HiddenWindowsAreNeitherListedNorActivated) {
    TerminalApp terminal;
    ASSERT_TRUE(terminal.ready(desktop));
    // Taken while the terminal is still active; the next window replaces it as the active one.
    const WindowId terminalWindow = desktop.activeWindow()->id;
    FieldApp app(FieldApp::gtk("entry"), {});
    ASSERT_TRUE(app.ready(desktop));

    run("xdotool windowminimize " + std::to_string(terminalWindow));
    // Minimizing is asynchronous, so the test waits until the window has left the list before it
    // tries to activate it.
    ASSERT_TRUE(waitUntil([&] {
        for (const WindowInfo& window : desktop.visibleWindowsTopFirst()) {
            if (window.id == terminalWindow) return false;
        }
        return true;
    }));

    EXPECT_FALSE(activateApp(desktop, "/usr/bin/xterm"));
    EXPECT_TRUE(isActive(app.pid()));
}

}  // namespace
}  // namespace parlex::os
