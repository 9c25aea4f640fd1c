/*
 * Records the styles asked for each window and puts them on, and reports each change of the
 * foreground window together with the window that holds the keyboard focus. The system's callback
 * finds its listener through a pointer kept per thread.
 */
#include "windows_window_system.h"

#include <windows.h>

#include "window_styles.h"

namespace parlex::os {

namespace {

// What the calling thread's window-event hook reports to; window-event callbacks carry no context.
thread_local std::function<void(NativeWindow, NativeWindow)>* followed = nullptr;

void CALLBACK foregroundChanged(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG, DWORD thread, DWORD) {
    if (event != EVENT_SYSTEM_FOREGROUND || object != OBJID_WINDOW || !window || !followed || !*followed) return;
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    // The focused control is raised to its top-level window. When the thread has no focus, or it
    // cannot be read, the foreground window stands for both.
    HWND focus = GetGUIThreadInfo(thread, &info) && info.hwndFocus ? GetAncestor(info.hwndFocus, GA_ROOT) : window;
    (*followed)(reinterpret_cast<NativeWindow>(window), reinterpret_cast<NativeWindow>(focus));
}

}  // namespace

WindowsWindowSystem::~WindowsWindowSystem() {
    if (hook_) UnhookWinEvent(hook_);
    // A later object on this thread may have taken the pointer over, which must then stay.
    if (followed == &activeChanged_) followed = nullptr;
}

void WindowsWindowSystem::setOnAllWorkspaces(NativeWindow window, bool all, bool) {
    wanted_[window].allWorkspaces = all;
    apply(window);
}

void WindowsWindowSystem::setFocusable(NativeWindow window, bool focusable) {
    wanted_[window].focusable = focusable;
    apply(window);
}

void WindowsWindowSystem::apply(NativeWindow window) {
    const Wanted& wanted = wanted_[window];
    setToolWindow(window, wanted.allWorkspaces);
    setActivatable(window, wanted.focusable);
}

void WindowsWindowSystem::followActiveWindow(std::function<void(NativeWindow, NativeWindow)> changed) {
    activeChanged_ = std::move(changed);
    followed = &activeChanged_;
    // A further call swaps the listener and keeps the one hook.
    if (!hook_) {
        hook_ = SetWinEventHook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND, nullptr, foregroundChanged, 0, 0,
                                WINEVENT_OUTOFCONTEXT);
    }
}

}  // namespace parlex::os
