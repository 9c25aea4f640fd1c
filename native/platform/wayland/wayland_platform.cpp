#include "wayland_platform.h"

#include <QCoreApplication>

#include "os/system_clock.h"
#include "platform/linux/atspi_accessibility.h"
#include "platform/linux/gnome_custom_keybindings.h"
#include "platform/linux/portal_global_shortcuts.h"
#include "platform/linux/portal_keyboard.h"
#include "platform/linux/user_unit_backend.h"
#include "platform/x11/x11_clipboard.h"
#include "wayland_desktop.h"
#include "wayland_keyboard.h"

namespace parlex::os {

namespace {

class WaylandTextServices : public TextServices {
public:
    explicit WaylandTextServices(const AtspiFocusTracker& focus) : desktop_(focus) {}

    Platform& platform() override { return platform_; }

private:
    // Xwayland's clipboard, which the compositor shares with Wayland applications: they would take a
    // Latin-1 copy for UTF-8.
    X11Clipboard clipboard_{Latin1Copy::Omitted};
    WaylandDesktop desktop_;
    WaylandKeyboard keyboard_{[this] { return desktop_.x11ClientInFront(); }, std::make_unique<PortalKeyboard>()};
    AtspiAccessibility accessibility_{desktop_};
    SystemClock clock_;
    Platform platform_{clipboard_, keyboard_, desktop_, accessibility_, clock_};
};

}  // namespace

WaylandPlatform::WaylandPlatform(bool gnome)
    : shortcuts_(PortalGlobalShortcuts::open()),
      startAtLogin_(autostartFolder(), QCoreApplication::applicationFilePath()) {
    // With the portal's global shortcuts, Parlex takes its keys itself, press and release.
    if (gnome && !shortcuts_.available()) {
        desktopShortcuts_ = std::make_unique<GnomeCustomKeybindings>(QCoreApplication::applicationFilePath().toStdString());
    } else {
        desktopShortcuts_ = std::make_unique<NoDesktopShortcuts>();
    }
}

std::optional<ShortcutSource> WaylandPlatform::shortcutSource() {
    if (shortcuts_.available()) return ShortcutSource::Portal;
    if (desktopShortcuts_->needed()) return ShortcutSource::DesktopSettings;
    return std::nullopt;
}

std::unique_ptr<TextServices> WaylandPlatform::makeTextServices() {
    return std::make_unique<WaylandTextServices>(focus_);
}

std::unique_ptr<LocalBackendService> WaylandPlatform::makeLocalBackendService(const std::string& listen,
                                                                      const std::string& executable) {
    return makeUserUnitBackend(QString::fromStdString(listen), QString::fromStdString(executable), autostartFolder());
}

}  // namespace parlex::os
