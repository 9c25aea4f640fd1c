#pragma once

#include "platform/desktop.h"
#include "platform/x11/x11_desktop.h"

namespace parlex::os {

class AtspiFocusTracker;

// The desktop of a Wayland session as Parlex can see it. The compositor tells no other program which
// application is in front, so the foreground application is the one the accessibility bus says has
// the focus, with its process, executable and active window's title; when an X11 client (through
// Xwayland) is in front, Xwayland's own record names it, as on X11. Nothing can bring a Wayland
// application to the front: it counts as brought forward only when it is there already. Uses the
// X11 desktop of Xwayland for X11 clients and selections, on the calling thread only.
class WaylandDesktop : public Desktop {
public:
    explicit WaylandDesktop(const AtspiFocusTracker& focus);

    std::optional<WindowInfo> activeWindow() override;
    // The focused Wayland application first, then the X11 clients' windows.
    std::vector<WindowInfo> visibleWindowsTopFirst() override;
    bool activate(WindowId id) override;
    int selectionOwnerPid(Selection selection) override;

    // An X11 client is in front: keys reach it without the portal.
    bool x11ClientInFront();

private:
    std::optional<WindowInfo> focusedApplication();

    const AtspiFocusTracker& focus_;
    X11Desktop x11_;
};

}  // namespace parlex::os
