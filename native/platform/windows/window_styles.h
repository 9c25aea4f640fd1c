#pragma once

#include "platform/window_system.h"

// Window styles of Parlex's own top-level windows, as functions on the native handle (an HWND).
namespace parlex::os {

// A window that is not activatable (WS_EX_NOACTIVATE) never becomes the foreground window, neither
// when shown nor when clicked, so the keyboard focus stays with the user's application.
void setActivatable(NativeWindow window, bool activatable);
// A tool window (WS_EX_TOOLWINDOW) has no taskbar button, is left out of the task switcher, and
// shows on every virtual desktop.
void setToolWindow(NativeWindow window, bool tool);

}  // namespace parlex::os
