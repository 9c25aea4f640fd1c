#include <QByteArray>
#include <cstdio>

#include "linux_session.h"
#include "platform/platform.h"
#include "platform/kde/kde_platform.h"
#include "platform/sway/sway_platform.h"
#include "platform/wayland/wayland_platform.h"
#include "platform/x11/x11_platform.h"

namespace parlex::os {

void prepareToolkitForSession() {
    if (currentLinuxSession() == LinuxSession::X11) return;
    // Parlex's windows are X11 clients of the session's Xwayland: as Wayland clients they would take
    // the focus from the user's application whenever they show, and could neither read nor write the
    // clipboard without it.
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr,
                     "warning: this Wayland session has no X11 compatibility (Xwayland): Parlex's windows may take "
                     "the focus, and text cannot reach other applications through the clipboard\n");
        return;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
}

std::unique_ptr<DesktopPlatform> makeDesktopPlatform() {
    switch (currentLinuxSession()) {
    case LinuxSession::X11: return std::make_unique<X11Platform>();
    case LinuxSession::OtherWayland:
        std::fprintf(stderr,
                     "warning: Parlex knows GNOME's, KDE's and Sway's Wayland sessions; on this one it reaches applications as it does "
                     "on GNOME's, through the accessibility bus and the desktop portal\n");
        return std::make_unique<WaylandPlatform>(false);
    case LinuxSession::GnomeWayland: return std::make_unique<WaylandPlatform>(true);
    case LinuxSession::SwayWayland: return std::make_unique<SwayPlatform>();
    case LinuxSession::KdeWayland: return std::make_unique<KdePlatform>();
    }
    return std::make_unique<X11Platform>();
}

}  // namespace parlex::os
