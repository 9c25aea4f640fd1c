#pragma once

#include <memory>

#include "platform/linux/atspi_bus_switch.h"
#include "platform/linux/dbus_notifications.h"
#include "platform/linux/xdg_autostart.h"
#include "platform/platform.h"
#include "platform/wayland/wayland_shortcut_grabber.h"
#include "platform/x11/x11_session.h"
#include "platform/x11/x11_window_system.h"

namespace parlex::os {

// Sway (wlroots). Parlex's own windows are X11 clients of the session's Xwayland, as on GNOME's
// Wayland session. Sway's IPC names the focused application, Wayland or X11, and focuses it again;
// keys go through one virtual keyboard and the clipboard through data control, neither of which
// asks the user; text fields are reached through the accessibility bus first. No program takes a
// key system-wide: Sway's own key bindings run Parlex's command line on a key's press and release.
class SwayPlatform : public DesktopPlatform {
public:
    SwayPlatform();

    std::unique_ptr<TextServices> makeTextServices() override;
    ShortcutGrabber& shortcuts() override { return shortcuts_; }
    WindowSystem& windows() override { return windows_; }
    Session& session() override { return session_; }
    AccessibilitySwitch& accessibilitySwitch() override { return accessibilitySwitch_; }
    Notifications& notifications() override { return notifications_; }
    StartAtLogin& startAtLogin() override { return startAtLogin_; }
    DesktopShortcuts& desktopShortcuts() override { return *desktopShortcuts_; }
    std::optional<ShortcutSource> shortcutSource() override { return ShortcutSource::DesktopLines; }
    bool pasteNeedsRemoteControl() override { return false; }
    std::unique_ptr<LocalBackendService> makeLocalBackendService(const std::string& listen,
                                                                 const std::string& executable) override;

private:
    WaylandShortcutGrabber shortcuts_;
    X11WindowSystem windows_;
    X11Session session_;
    AtspiBusSwitch accessibilitySwitch_;
    DbusNotifications notifications_;
    XdgAutostart startAtLogin_;
    std::unique_ptr<DesktopShortcuts> desktopShortcuts_;
};

}  // namespace parlex::os
