#pragma once

#include "platform/desktop.h"
#include "sway_ipc.h"

namespace parlex::os {

// The desktop as Sway's IPC shows it: the focused view of its layout tree is the foreground window,
// Wayland application or X11 one alike, named by its container id; bringing a window back is Sway's
// focus command on that container. Which program owns a selection Sway does not tell.
class SwayDesktop : public Desktop {
public:
    explicit SwayDesktop(SwayIpc ipc);

    std::optional<WindowInfo> activeWindow() override;
    std::vector<WindowInfo> visibleWindowsTopFirst() override;
    // Focuses the container and reads the tree back until it has the focus (bounded wait).
    bool activate(WindowId id) override;
    int selectionOwnerPid(Selection) override { return 0; }

private:
    SwayIpc ipc_;
};

}  // namespace parlex::os
