/*
 * Answers questions about windows from Sway's layout tree, fetched anew through SwayIpc for each
 * call, so nothing is cached between calls. Container ids serve as window ids, and activate()
 * hands them back to Sway in its focus command.
 */
#include "sway_desktop.h"

#include <chrono>
#include <thread>

#include "platform/linux/process_executable.h"
#include "sway_tree.h"

namespace parlex::os {

namespace {

constexpr auto kFocusWait = std::chrono::milliseconds(1000);
// With kFocusWait this gives at most about 1000 / 20 = 50 looks at the tree.
constexpr auto kFocusPoll = std::chrono::milliseconds(20);

// A Wayland application's id plays the part of an X11 window's class (terminals are told by it).
WindowInfo windowOf(const SwayView& view) {
    WindowInfo window;
    window.id = static_cast<WindowId>(view.conId);
    window.title = view.title;
    window.pid = view.pid;
    window.exePath = executableOfProcess(view.pid);
    window.windowClass = view.xwayland ? view.windowClass : view.appId;
    window.windowInstance = view.windowInstance;
    return window;
}

}  // namespace

SwayDesktop::SwayDesktop(SwayIpc ipc) : ipc_(std::move(ipc)) {}

// nullopt both when Sway does not answer and when no view has the focus.
std::optional<WindowInfo> SwayDesktop::activeWindow() {
    const auto tree = ipc_.ask(SwayIpc::Request::GetTree);
    if (!tree) return std::nullopt;
    const auto view = focusedView(*tree);
    if (!view) return std::nullopt;
    return windowOf(*view);
}

std::vector<WindowInfo> SwayDesktop::visibleWindowsTopFirst() {
    std::vector<WindowInfo> windows;
    const auto tree = ipc_.ask(SwayIpc::Request::GetTree);
    if (!tree) return windows;
    for (const SwayView& view : visibleViews(*tree)) windows.push_back(windowOf(view));
    return windows;
}

bool SwayDesktop::activate(WindowId id) {
    const auto focusedId = [this]() -> std::optional<WindowId> {
        const auto tree = ipc_.ask(SwayIpc::Request::GetTree);
        if (!tree) return std::nullopt;
        const auto view = focusedView(*tree);
        if (!view) return std::nullopt;
        return static_cast<WindowId>(view->conId);
    };
    // An unreadable tree gives nullopt, which equals no id and so counts as not focused.
    if (focusedId() == id) return true;
    // For id 42 the command is "[con_id=42] focus".
    if (!ipc_.run("[con_id=" + std::to_string(id) + "] focus")) return false;
    const auto deadline = std::chrono::steady_clock::now() + kFocusWait;
    while (focusedId() != id) {
        // Checked after a look at the tree, so the focus is read back at least once.
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(kFocusPoll);
    }
    return true;
}

}  // namespace parlex::os
