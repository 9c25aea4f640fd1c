#pragma once

#include <cstdint>
#include <functional>

namespace parlex::os {

// A top-level window as the desktop knows it (the toolkit's native window id).
using NativeWindow = std::uintptr_t;

// What the desktop's window manager does for Parlex's own windows beyond what the toolkit offers.
// Used from the GUI thread.
class WindowSystem {
public:
    virtual ~WindowSystem() = default;

    // Shows `window` on every workspace, or on the current one only. `shown`: it is on the screen now.
    virtual void setOnAllWorkspaces(NativeWindow window, bool all, bool shown) = 0;
    // Whether showing or clicking `window` may make it the active window and give it the keyboard
    // focus, where the desktop needs more than the toolkit's own focus flag for it.
    virtual void setFocusable(NativeWindow window, bool focusable) = 0;
    // Calls `changed` each time the window manager makes a window active, with that window and the
    // window that holds the keyboard focus now. Desktops that do not tell never call it.
    virtual void followActiveWindow(std::function<void(NativeWindow active, NativeWindow focus)> changed) = 0;
    // Whether Parlex can make another application's window the active one. Where it cannot, a
    // focused Parlex window gives the focus back to the application that had it only by going away.
    virtual bool activatesOtherApplications() { return true; }
};

}  // namespace parlex::os
