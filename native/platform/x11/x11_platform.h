/*
 * Gathers the desktop services for X11 in one object that holds one instance of each by value and
 * hands out references to them, valid only as long as the platform itself lives, while the text
 * services and the local backend service are made on request and owned by the caller.
 */
#pragma once

#include "platform/linux/atspi_bus_switch.h"
#include "platform/linux/dbus_notifications.h"
#include "platform/linux/xdg_autostart.h"
#include "platform/platform.h"
#include "x11_session.h"
#include "x11_shortcut_grabber.h"
#include "x11_window_system.h"

namespace parlex::os {

// A Linux desktop on an X11 display: XCB, XTest, XFixes and EWMH for the display's part, AT-SPI,
// D-Bus and XDG files for the rest.
class X11Platform : public DesktopPlatform {
public:
    X11Platform();

    std::unique_ptr<TextServices> makeTextServices() override;
    ShortcutGrabber& shortcuts() override { return shortcuts_; }
    WindowSystem& windows() override { return windows_; }
    Session& session() override { return session_; }
    AccessibilitySwitch& accessibilitySwitch() override { return accessibilitySwitch_; }
    Notifications& notifications() override { return notifications_; }
    StartAtLogin& startAtLogin() override { return startAtLogin_; }
    DesktopShortcuts& desktopShortcuts() override { return desktopShortcuts_; }
    // Never nullopt here: X11ShortcutGrabber takes each chord itself with a grab on the root
    // window.
    std::optional<ShortcutSource> shortcutSource() override { return ShortcutSource::Grab; }
    // XTest lets a client send keys to other programs without a grant, which is also why
    // X11Keyboard::permitted() is constantly true.
    bool pasteNeedsRemoteControl() override { return false; }
    std::unique_ptr<LocalBackendService> makeLocalBackendService(const std::string& listen,
                                                                 const std::string& executable) override;

private:
    X11ShortcutGrabber shortcuts_;
    X11WindowSystem windows_;
    X11Session session_;
    AtspiBusSwitch accessibilitySwitch_;
    DbusNotifications notifications_;
    XdgAutostart startAtLogin_;
    NoDesktopShortcuts desktopShortcuts_;
};

}  // namespace parlex::os
