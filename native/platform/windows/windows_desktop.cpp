/*
 * Describes top-level windows, brings them to the foreground and finds the process that owns the
 * clipboard. The foreground query and the enumeration both end in describe, which leaves a text
 * empty when the system does not give it. activate requests the foreground, polls until the window
 * has it, and otherwise tries once more with thread input attached. Results are read from the
 * system at each call, so a window may have changed or closed by the time the caller uses them.
 */
#include "windows_desktop.h"

#include <windows.h>
#include <dwmapi.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "utf16.h"

namespace parlex::os {

namespace {

using namespace std::chrono_literals;

// How long the system gets to make a requested window the foreground window.
constexpr auto kActivationWait = 500ms;
constexpr auto kActivationPollInterval = 10ms;
// The longest path QueryFullProcessImageNameW gives, in UTF-16 units.
constexpr DWORD kMaxPath = 32768;

HWND handleOf(WindowId id) { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(id)); }

std::string executableOf(DWORD pid) {
    if (pid == 0) return {};
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!process) return {};
    std::wstring path(kMaxPath, L'\0');
    // Holds the buffer's capacity going in and the path's length without the null coming out.
    DWORD length = kMaxPath;
    const bool named = QueryFullProcessImageNameW(process, 0, path.data(), &length);
    CloseHandle(process);
    return named ? fromUtf16(std::wstring_view(path.data(), length)) : std::string();
}

std::string titleOf(HWND window) {
    const int length = GetWindowTextLengthW(window);
    if (length <= 0) return {};
    // One unit more than the title, for the null that GetWindowTextW writes. The title can change
    // between the two calls, so the count actually copied sets the final length.
    std::wstring title(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(window, title.data(), length + 1);
    return fromUtf16(std::wstring_view(title.data(), static_cast<std::size_t>(std::max(copied, 0))));
}

std::string classOf(HWND window) {
    wchar_t name[256];
    const int length = GetClassNameW(window, name, static_cast<int>(std::size(name)));
    return length > 0 ? fromUtf16(std::wstring_view(name, static_cast<std::size_t>(length))) : std::string();
}

WindowInfo describe(HWND window) {
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    WindowInfo info;
    info.id = reinterpret_cast<std::uintptr_t>(window);
    info.title = titleOf(window);
    info.pid = static_cast<int>(pid);
    info.exePath = executableOf(pid);
    info.windowClass = classOf(window);
    return info;
}

bool cloaked(HWND window) {
    DWORD value = 0;
    // IsWindowVisible is also true for cloaked windows, hence the separate query; if it fails, the
    // window counts as not cloaked.
    return SUCCEEDED(DwmGetWindowAttribute(window, DWMWA_CLOAKED, &value, sizeof value)) && value != 0;
}

BOOL CALLBACK collectVisible(HWND window, LPARAM windows) {
    if (IsWindowVisible(window) && !cloaked(window)) {
        reinterpret_cast<std::vector<WindowInfo>*>(windows)->push_back(describe(window));
    }
    // TRUE keeps the enumeration going, also past windows that were left out.
    return TRUE;
}

bool waitForForeground(HWND window) {
    const auto deadline = std::chrono::steady_clock::now() + kActivationWait;
    while (GetForegroundWindow() != window) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(kActivationPollInterval);
    }
    return true;
}

}  // namespace

std::optional<WindowInfo> WindowsDesktop::activeWindow() {
    HWND window = GetForegroundWindow();
    if (!window) return std::nullopt;
    return describe(window);
}

std::vector<WindowInfo> WindowsDesktop::visibleWindowsTopFirst() {
    std::vector<WindowInfo> windows;
    // EnumWindows goes through the top-level windows from the top of the Z order down, and
    // collectVisible appends in that order.
    EnumWindows(collectVisible, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

bool WindowsDesktop::activate(WindowId id) {
    HWND window = handleOf(id);
    if (!IsWindow(window)) return false;
    if (GetForegroundWindow() == window) return true;
    // A refusal skips the wait. An accepted request that has no effect within 500 ms also falls
    // through to the second attempt, so the whole call can wait about a second.
    if (SetForegroundWindow(window) && waitForForeground(window)) return true;
    // Refused: the system lets only the program the user works in change the foreground window.
    // For the request, this thread shares the foreground window's input state, then no longer.
    const DWORD self = GetCurrentThreadId();
    const DWORD foreground = GetWindowThreadProcessId(GetForegroundWindow(), nullptr);
    // The thread is 0 when no window is in the foreground, and a thread cannot be attached to
    // itself; the request is then repeated without attaching.
    const bool attached = foreground != 0 && foreground != self && AttachThreadInput(self, foreground, TRUE);
    SetForegroundWindow(window);
    if (attached) AttachThreadInput(self, foreground, FALSE);
    return waitForForeground(window);
}

int WindowsDesktop::selectionOwnerPid(Selection selection) {
    if (selection != Selection::Clipboard) return 0;
    HWND owner = GetClipboardOwner();
    DWORD pid = 0;
    // With no owner window the pid stays 0, the same answer as for an unsupported selection.
    if (owner) GetWindowThreadProcessId(owner, &pid);
    return static_cast<int>(pid);
}

}  // namespace parlex::os
