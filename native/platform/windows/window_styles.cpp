/*
 * Switches extended style bits of a window on or off. Both public functions go through
 * setExtendedStyle, which keeps the other bits as they are and touches the window only when the
 * style really changes.
 */
#include "window_styles.h"

#include <windows.h>

namespace parlex::os {

namespace {

HWND handleOf(NativeWindow window) { return reinterpret_cast<HWND>(window); }

void setExtendedStyle(NativeWindow window, LONG_PTR style, bool on) {
    const HWND handle = handleOf(window);
    const LONG_PTR current = GetWindowLongPtrW(handle, GWL_EXSTYLE);
    const LONG_PTR wanted = on ? current | style : current & ~style;
    if (wanted == current) return;
    SetWindowLongPtrW(handle, GWL_EXSTYLE, wanted);
    // The frame and the taskbar take the change in.
    SetWindowPos(handle, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
}

}  // namespace

void setActivatable(NativeWindow window, bool activatable) {
    // Negated, because the style bit stands for the opposite of the parameter.
    setExtendedStyle(window, WS_EX_NOACTIVATE, !activatable);
}

void setToolWindow(NativeWindow window, bool tool) { setExtendedStyle(window, WS_EX_TOOLWINDOW, tool); }

}  // namespace parlex::os
