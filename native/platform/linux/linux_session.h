#pragma once

#include <string_view>

namespace parlex::os {

// The kind of desktop session Parlex runs in, as the session's environment tells it.
enum class LinuxSession {
    X11,           // an X11 display (also when nothing says otherwise)
    GnomeWayland,  // GNOME on Wayland
    SwayWayland,   // Sway (wlroots)
    KdeWayland,    // KDE Plasma on Wayland
    OtherWayland,  // another desktop on Wayland
};

// XDG_SESSION_TYPE decides when it names x11 or wayland; otherwise a Wayland display (WAYLAND_DISPLAY)
// makes a Wayland session. GNOME is one of the desktops XDG_CURRENT_DESKTOP lists (separated by ':',
// any letter case), as is KDE; Sway gives every program it starts its IPC socket (SWAYSOCK), and may
// be listed there too.
LinuxSession linuxSession(std::string_view sessionType, std::string_view waylandDisplay,
                          std::string_view currentDesktop, std::string_view swaySocket);

// The session of this process's environment.
LinuxSession currentLinuxSession();

}  // namespace parlex::os
