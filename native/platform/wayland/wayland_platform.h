#pragma once

#include <memory>

#include "platform/linux/atspi_bus_switch.h"
#include "platform/linux/atspi_focus_tracker.h"
#include "platform/linux/dbus_notifications.h"
#include "platform/linux/xdg_autostart.h"
#include "platform/platform.h"
#include "platform/x11/x11_session.h"
#include "wayland_shortcut_grabber.h"
#include "wayland_window_system.h"

namespace parlex::os {

// What the compositor offers a program without a focused window, beyond the core protocol.
struct WaylandCompositor {
    bool dataControl = false;      // the clipboard through data control (wlroots)
    bool virtualKeyboard = false;  // keys through a virtual keyboard (wlroots)
};

// A Linux desktop on Wayland, GNOME's first. Parlex's own windows are X11 clients of the session's
// Xwayland, so that they never take the focus: the X11 parts serve them (the window system, the
// session's end). Other applications are reached through the accessibility bus (the focused
// application, its text fields), the clipboard the compositor shares between X11 and Wayland
// applications and the desktop portal (keys, with the user's consent, and global shortcuts where
// the desktop offers them); where the compositor offers data control and a virtual keyboard (wlroots
// desktops other than Sway), those serve for the clipboard and keys instead, and ask nothing.
class WaylandPlatform : public DesktopPlatform {
public:
    // `gnome`: the session is GNOME's, whose keyboard settings bind Parlex's keys where its portal
    // offers no global shortcuts.
    explicit WaylandPlatform(bool gnome);

    std::unique_ptr<TextServices> makeTextServices() override;
    ShortcutGrabber& shortcuts() override { return shortcuts_; }
    WindowSystem& windows() override { return windows_; }
    Session& session() override { return session_; }
    AccessibilitySwitch& accessibilitySwitch() override { return accessibilitySwitch_; }
    Notifications& notifications() override { return notifications_; }
    StartAtLogin& startAtLogin() override { return startAtLogin_; }
    DesktopShortcuts& desktopShortcuts() override { return *desktopShortcuts_; }
    // The portal where it offers global shortcuts, else GNOME's keyboard settings where they can be
    // changed.
    std::optional<ShortcutSource> shortcutSource() override;
    // Keys reach Wayland applications through the desktop portal's remote control, without a virtual keyboard.
    bool pasteNeedsRemoteControl() override { return !compositor_.virtualKeyboard; }
    std::unique_ptr<LocalBackendService> makeLocalBackendService(const std::string& listen,
                                                                 const std::string& executable) override;

private:
    WaylandCompositor compositor_;
    AtspiFocusTracker focus_;
    WaylandShortcutGrabber shortcuts_;
    WaylandWindowSystem windows_;
    X11Session session_;
    AtspiBusSwitch accessibilitySwitch_;
    DbusNotifications notifications_;
    XdgAutostart startAtLogin_;
    std::unique_ptr<DesktopShortcuts> desktopShortcuts_;
};

}  // namespace parlex::os
