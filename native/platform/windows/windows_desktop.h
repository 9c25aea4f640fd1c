#pragma once

#include "platform/desktop.h"

namespace parlex::os {

// Top-level windows through Win32: the foreground window, the windows in Z order, their titles,
// classes, processes and the processes' executables.
class WindowsDesktop : public Desktop {
public:
    std::optional<WindowInfo> activeWindow() override;
    // Visible, not cloaked (a window on another virtual desktop, a suspended application's frame).
    std::vector<WindowInfo> visibleWindowsTopFirst() override;
    // The system lets only the program the user works in change the foreground window: when it
    // refuses, the request is made again with the calling thread's input attached to the
    // foreground window's thread, and detached right afterwards. True once the window is the
    // foreground window (bounded wait).
    bool activate(WindowId id) override;
    // The clipboard owner's process; Windows has no PRIMARY selection.
    int selectionOwnerPid(Selection selection) override;
};

}  // namespace parlex::os
