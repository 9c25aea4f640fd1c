#include "wayland_desktop.h"

#include "platform/linux/atspi_applications.h"
#include "platform/linux/atspi_focus_tracker.h"
#include "platform/linux/process_executable.h"

namespace parlex::os {

namespace {

// A Wayland application has no window id Parlex can know: it is named by this mark and its process,
// apart from the X11 ids (32 bits).
constexpr WindowId kApplicationMark = WindowId{1} << 63;

}  // namespace

WaylandDesktop::WaylandDesktop(const AtspiFocusTracker& focus) : focus_(focus) {}

std::optional<WindowInfo> WaylandDesktop::activeWindow() {
    if (auto window = x11_.activeWindow()) return window;
    return focusedApplication();
}

std::vector<WindowInfo> WaylandDesktop::visibleWindowsTopFirst() {
    std::vector<WindowInfo> windows;
    if (!x11ClientInFront()) {
        if (auto application = focusedApplication()) windows.push_back(std::move(*application));
    }
    for (WindowInfo& window : x11_.visibleWindowsTopFirst()) windows.push_back(std::move(window));
    return windows;
}

bool WaylandDesktop::activate(WindowId id) {
    if ((id & kApplicationMark) == 0) return x11_.activate(id);
    const auto application = focusedApplication();
    return application && application->id == id && !x11ClientInFront();
}

int WaylandDesktop::selectionOwnerPid(Selection selection) { return x11_.selectionOwnerPid(selection); }

bool WaylandDesktop::x11ClientInFront() { return x11_.activeWindow().has_value(); }

// The application that has the focus. Until the first focus event since Parlex started, and after
// the focused application ended without a word (killed), the one whose window the accessibility bus
// shows active.
std::optional<WindowInfo> WaylandDesktop::focusedApplication() {
    int pid = focus_.focusedProcess();
    std::string executable = executableOfProcess(pid);
    if (executable.empty()) {
        pid = processWithActiveWindow();
        executable = executableOfProcess(pid);
    }
    if (pid <= 0) return std::nullopt;
    WindowInfo info;
    info.id = kApplicationMark | static_cast<WindowId>(pid);
    info.pid = pid;
    info.exePath = std::move(executable);
    info.title = windowTitleOf(pid);
    return info;
}

}  // namespace parlex::os
