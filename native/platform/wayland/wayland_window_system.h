#pragma once

#include "platform/x11/x11_window_system.h"

namespace parlex::os {

// Parlex's windows on a Wayland session, X11 clients of its Xwayland. They cannot make a Wayland
// application's window active: the compositor gives the focus back to it when Parlex's focused
// window goes away.
class WaylandWindowSystem : public X11WindowSystem {
public:
    bool activatesOtherApplications() override { return false; }
};

}  // namespace parlex::os
