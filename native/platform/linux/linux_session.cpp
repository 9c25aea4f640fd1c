/*
 * Picks the session kind from four environment values. The choice itself is a pure function of its
 * arguments, and currentLinuxSession() feeds it the process's environment, where an unset variable
 * counts as empty.
 */
#include "linux_session.h"

#include <algorithm>
#include <cstdlib>

namespace parlex::os {

namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        // Folds only A to Z, so the result does not depend on the locale.
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

bool listsDesktop(std::string_view desktops, std::string_view wanted) {
    while (!desktops.empty()) {
        const std::size_t colon = desktops.find(':');
        // Whole names are compared: "ubuntu:GNOME" matches GNOME at its second name, but
        // "GNOME-Classic" alone does not. Without a colon, substr takes all that is left.
        if (equalsIgnoringCase(desktops.substr(0, colon), wanted)) return true;
        if (colon == std::string_view::npos) break;
        desktops.remove_prefix(colon + 1);
    }
    return false;
}

std::string_view environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

LinuxSession linuxSession(std::string_view sessionType, std::string_view waylandDisplay,
                          std::string_view currentDesktop, std::string_view swaySocket) {
    // A type such as "tty" decides nothing, so a non-empty display name then means Wayland, while
    // "x11" wins even over a set display.
    const bool wayland = equalsIgnoringCase(sessionType, "wayland") ||
                         (!equalsIgnoringCase(sessionType, "x11") && !waylandDisplay.empty());
    if (!wayland) return LinuxSession::X11;
    if (listsDesktop(currentDesktop, "GNOME")) return LinuxSession::GnomeWayland;
    if (listsDesktop(currentDesktop, "KDE")) return LinuxSession::KdeWayland;
    if (!swaySocket.empty() || listsDesktop(currentDesktop, "sway")) return LinuxSession::SwayWayland;
    return LinuxSession::OtherWayland;
}

LinuxSession currentLinuxSession() {
    return linuxSession(environment("XDG_SESSION_TYPE"), environment("WAYLAND_DISPLAY"),
                        environment("XDG_CURRENT_DESKTOP"), environment("SWAYSOCK"));
}

}  // namespace parlex::os
