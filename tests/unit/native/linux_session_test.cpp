/*
 * Checks how the kind of session is told from four strings: the session type, the Wayland display,
 * the desktop name and Sway's socket. Each row of the table at the end becomes a test of its own,
 * which hands its strings to linuxSession and compares the answer with the row's last word on it.
 * The rows share no state, and the strings are passed in here instead of being set in the
 * environment.
 */
#include "platform/linux/linux_session.h"

#include <gtest/gtest.h>

namespace parlex::os {
namespace {

struct SessionCase {
    const char* type;
    const char* waylandDisplay;
    const char* desktop;
    LinuxSession session;
    const char* swaySocket = "";
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SessionCase. Without it a failing case is shown as raw bytes.
void PrintTo(const SessionCase& c, std::ostream* out) {
    *out << "type=\"" << c.type << "\" display=\"" << c.waylandDisplay << "\" desktop=\"" << c.desktop << "\" sway=\""
         << c.swaySocket << '"';
}

class LinuxSessionDetection : public testing::TestWithParam<SessionCase> {};

TEST_P(LinuxSessionDetection, FollowsTheSessionTypeThenTheWaylandDisplay) {
    const SessionCase& c = GetParam();
    EXPECT_EQ(linuxSession(c.type, c.waylandDisplay, c.desktop, c.swaySocket), c.session);
}

// Letter case does not matter, and the desktop is matched by whole entries between colons:
// "ubuntu:GNOME" counts as GNOME, "GNOME-Flashback" does not. A type that is neither x11 nor
// wayland, such as "tty", leaves the choice to the Wayland display.
INSTANTIATE_TEST_SUITE_P(
    Environments, LinuxSessionDetection,
    testing::Values(SessionCase{"x11", "", "GNOME", LinuxSession::X11},
                    // An X11 session says so even where a Wayland display is reachable (nested compositors).
                    SessionCase{"x11", "wayland-0", "GNOME", LinuxSession::X11},
                    SessionCase{"wayland", "wayland-0", "GNOME", LinuxSession::GnomeWayland},
                    SessionCase{"wayland", "", "ubuntu:GNOME", LinuxSession::GnomeWayland},
                    SessionCase{"Wayland", "wayland-0", "gnome-classic:gnome", LinuxSession::GnomeWayland},
                    SessionCase{"", "wayland-1", "GNOME", LinuxSession::GnomeWayland},
                    SessionCase{"tty", "wayland-1", "GNOME", LinuxSession::GnomeWayland},
                    SessionCase{"wayland", "wayland-0", "KDE", LinuxSession::KdeWayland},
                    SessionCase{"", "wayland-0", "kde", LinuxSession::KdeWayland},
                    SessionCase{"x11", "", "KDE", LinuxSession::X11},
                    SessionCase{"wayland", "wayland-0", "GNOME-Flashback", LinuxSession::OtherWayland},
                    SessionCase{"wayland", "wayland-0", "", LinuxSession::OtherWayland},
                    SessionCase{"wayland", "wayland-1", "", LinuxSession::SwayWayland, "/run/user/1000/sway-ipc.sock"},
                    SessionCase{"", "wayland-1", "sway", LinuxSession::SwayWayland},
                    // Sway's socket left in the environment of an X11 session, or of a GNOME one started from Sway.
                    SessionCase{"x11", "", "", LinuxSession::X11, "/run/user/1000/sway-ipc.sock"},
                    SessionCase{"wayland", "wayland-0", "GNOME", LinuxSession::GnomeWayland, "/run/user/1000/sway-ipc.sock"},
                    SessionCase{"", "", "GNOME", LinuxSession::X11},
                    SessionCase{"tty", "", "", LinuxSession::X11}));

}  // namespace
}  // namespace parlex::os
