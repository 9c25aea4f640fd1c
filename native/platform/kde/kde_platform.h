#pragma once

#include <memory>

#include "platform/linux/atspi_bus_switch.h"
#include "platform/linux/atspi_focus_tracker.h"
#include "platform/linux/dbus_notifications.h"
#include "platform/linux/xdg_autostart.h"
#include "platform/platform.h"
#include "platform/wayland/wayland_shortcut_grabber.h"
#include "platform/x11/x11_session.h"
#include "platform/x11/x11_window_system.h"

namespace parlex::os {

// KDE Plasma on Wayland. Parlex's own windows are X11 clients of the session's Xwayland, as on
// GNOME's Wayland session. KWin grants the program its desktop entry describes (with the
// interfaces it lists) fake input, for keys, and window management, which names the foreground
// application, Wayland or X11, and brings it back; the clipboard goes through data control, which
// asks for no focus; text fields are reached through the accessibility bus first. Shortcuts, with
// press and release, go through KDE's global shortcuts service (KDE Plasma 5's portal serves only
// applications it knows by an application id), or through the desktop portal's where Plasma 6
// offers it. Without the grants (a Parlex started from elsewhere than its desktop entry), keys go
// through the desktop portal's remote control with the user's consent, and the foreground
// application is the one the accessibility bus names.
class KdePlatform : public DesktopPlatform {
public:
    KdePlatform();

    std::unique_ptr<TextServices> makeTextServices() override;
    ShortcutGrabber& shortcuts() override { return shortcuts_; }
    WindowSystem& windows() override { return *windows_; }
    Session& session() override { return session_; }
    AccessibilitySwitch& accessibilitySwitch() override { return accessibilitySwitch_; }
    Notifications& notifications() override { return notifications_; }
    StartAtLogin& startAtLogin() override { return startAtLogin_; }
    DesktopShortcuts& desktopShortcuts() override { return desktopShortcuts_; }
    std::optional<ShortcutSource> shortcutSource() override { return shortcutSource_; }
    bool pasteNeedsRemoteControl() override { return !fakeInput_; }
    std::unique_ptr<LocalBackendService> makeLocalBackendService(const std::string& listen,
                                                                 const std::string& executable) override;

private:
    bool fakeInput_;
    bool windowManagement_;
    std::optional<ShortcutSource> shortcutSource_;
    AtspiFocusTracker focus_;
    WaylandShortcutGrabber shortcuts_;
    std::unique_ptr<X11WindowSystem> windows_;
    X11Session session_;
    AtspiBusSwitch accessibilitySwitch_;
    DbusNotifications notifications_;
    XdgAutostart startAtLogin_;
    NoDesktopShortcuts desktopShortcuts_;
};

}  // namespace parlex::os
