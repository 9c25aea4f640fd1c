// Parlex's own window styles and the foreground window followed, against another program's window.
#include "platform/windows/windows_window_system.h"

#include <gtest/gtest.h>

#include "windows_apps.h"

namespace parlex::os {
namespace {

using namespace testing_windows;

// A topmost window of this process, as the bar or a HUD is.
class OwnWindow {
public:
    // Only the first instance in the process registers the class. Later calls to RegisterClassW
    // fail because the name is taken, and the ignored result does no harm since the class stays
    // registered for CreateWindowExW.
    OwnWindow() {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"ParlexTestBar";
        RegisterClassW(&windowClass);
        // Without WS_VISIBLE the window starts hidden, so a test can set its styles before it is
        // shown. It spans x 100 to 267 and y 300 to 339 on the screen.
        window = CreateWindowExW(WS_EX_TOPMOST, windowClass.lpszClassName, L"bar", WS_POPUP, 100, 300, 168, 40,
                                 nullptr, nullptr, windowClass.hInstance, nullptr);
    }
    ~OwnWindow() { DestroyWindow(window); }

    NativeWindow id() const { return reinterpret_cast<NativeWindow>(window); }
    LONG_PTR extendedStyle() const { return GetWindowLongPtrW(window, GWL_EXSTYLE); }

    HWND window;
};

// Neither event carries a move flag, so both land wherever SetCursorPos left the cursor. Sending
// press and release in one SendInput call keeps other input from coming between them.
void clickAt(int x, int y) {
    SetCursorPos(x, y);
    INPUT clicks[2]{};
    clicks[0].type = clicks[1].type = INPUT_MOUSE;
    clicks[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    clicks[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, clicks, sizeof(INPUT));
}

// The user's field in front, and a topmost window of this process that takes no focus.
class TopmostBar : public testing::Test {
protected:
    // The field must be ready first, as the tests expect it to hold the foreground. The bar gets
    // its styles while hidden and is then shown without activation, so showing it should not take
    // the foreground.
    void SetUp() override {
        ASSERT_TRUE(field.ready());
        system.setFocusable(bar.id(), false);
        system.setOnAllWorkspaces(bar.id(), true, false);
        ShowWindow(bar.window, SW_SHOWNOACTIVATE);
        pumpMessages(300ms);
    }

    FieldWindow field{{.text = "user's field"}};
    WindowsWindowSystem system;
    OwnWindow bar;
};

TEST_F(TopmostBar, ShownLeavesTheForegroundAlone) {
    EXPECT_EQ(GetForegroundWindow(), field.window());
    EXPECT_TRUE(IsWindowVisible(bar.window));
    EXPECT_TRUE(bar.extendedStyle() & WS_EX_NOACTIVATE);
    EXPECT_TRUE(bar.extendedStyle() & WS_EX_TOOLWINDOW);
    EXPECT_TRUE(bar.extendedStyle() & WS_EX_TOPMOST);
}

TEST_F(TopmostBar, ClickedLeavesTheForegroundAlone) {
    if (underWine()) GTEST_SKIP() << "under Wine 8 the window manager's click-to-focus activates any window";
    // This point is 20 pixels in from the bar's left and top edges, so the bar receives the click.
    clickAt(120, 320);
    pumpMessages(300ms);
    EXPECT_EQ(GetForegroundWindow(), field.window());
}

TEST(WindowsWindowSystem, PutsBackBothStylesAfterTheToolkitResetTheirs) {
    WindowsWindowSystem system;
    OwnWindow panel;
    system.setFocusable(panel.id(), false);
    system.setOnAllWorkspaces(panel.id(), true, false);
    // The toolkit sets the extended styles anew from its own flags.
    SetWindowLongPtrW(panel.window, GWL_EXSTYLE, WS_EX_TOPMOST);

    system.setOnAllWorkspaces(panel.id(), true, true);
    EXPECT_TRUE(panel.extendedStyle() & WS_EX_NOACTIVATE);

    system.setFocusable(panel.id(), true);
    system.setOnAllWorkspaces(panel.id(), false, true);
    // The mask covers both bits, so one left set is enough to fail.
    EXPECT_FALSE(panel.extendedStyle() & (WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW));
}

TEST(WindowsWindowSystem, TellsWhichWindowBecameTheForegroundWindow) {
    if (underWine()) GTEST_SKIP() << "Wine 8 sends no foreground window events";
    WindowsWindowSystem system;
    std::vector<NativeWindow> active;
    // Following starts before the field exists, so that its activation comes as a change.
    system.followActiveWindow([&](NativeWindow window, NativeWindow) { active.push_back(window); });

    FieldWindow field({.text = "x"});
    ASSERT_TRUE(field.ready());
    pumpMessages(300ms);

    ASSERT_FALSE(active.empty());
    // Other windows may be reported earlier, so only the last entry has to match.
    EXPECT_EQ(active.back(), reinterpret_cast<NativeWindow>(field.window()));
}

}  // namespace
}  // namespace parlex::os
