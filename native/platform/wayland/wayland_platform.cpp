#include "wayland_platform.h"

#include <QCoreApplication>

#include "os/system_clock.h"
#include "platform/linux/atspi_accessibility.h"
#include "platform/linux/gnome_custom_keybindings.h"
#include "platform/linux/portal_global_shortcuts.h"
#include "platform/linux/portal_keyboard.h"
#include "platform/linux/user_unit_backend.h"
#include "platform/x11/x11_clipboard.h"
#include "data_control_clipboard.h"
#include "data_control_interfaces.h"
#include "virtual_keyboard.h"
#include "virtual_keyboard_interfaces.h"
#include "wayland_desktop.h"
#include "wayland_globals.h"
#include "wayland_keyboard.h"

namespace parlex::os {

namespace {

// The clipboard through data control where the compositor offers it (wlroots' Xwayland shares it
// only while an X11 client has the focus), else Xwayland's, which the compositor shares with
// Wayland applications: they would take a Latin-1 copy for UTF-8.
std::unique_ptr<Clipboard> clipboardOf(const WaylandCompositor& compositor) {
    if (compositor.dataControl) return std::make_unique<DataControlClipboard>();
    return std::make_unique<X11Clipboard>(Latin1Copy::Omitted);
}

// Keys through the compositor's virtual keyboard where it offers one, else the portal's remote control.
std::unique_ptr<Keyboard> keyboardOf(const WaylandCompositor& compositor) {
    if (compositor.virtualKeyboard) return std::make_unique<VirtualKeyboard>();
    return std::make_unique<PortalKeyboard>();
}

class WaylandTextServices : public TextServices {
public:
    WaylandTextServices(const AtspiFocusTracker& focus, const WaylandCompositor& compositor)
        : clipboard_(clipboardOf(compositor)),
          desktop_(focus),
          keyboard_([this] { return desktop_.x11ClientInFront(); }, keyboardOf(compositor)) {}

    Platform& platform() override { return platform_; }

private:
    std::unique_ptr<Clipboard> clipboard_;
    WaylandDesktop desktop_;
    WaylandKeyboard keyboard_;
    AtspiAccessibility accessibility_{desktop_};
    SystemClock clock_;
    Platform platform_{*clipboard_, keyboard_, desktop_, accessibility_, clock_};
};

}  // namespace

WaylandPlatform::WaylandPlatform(bool gnome)
    : compositor_{compositorOffers(wlr::dataControlManager.name), compositorOffers(wlr::virtualKeyboardManager.name)},
      shortcuts_(PortalGlobalShortcuts::open()),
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
    return std::make_unique<WaylandTextServices>(focus_, compositor_);
}

std::unique_ptr<LocalBackendService> WaylandPlatform::makeLocalBackendService(const std::string& listen,
                                                                      const std::string& executable) {
    return makeUserUnitBackend(QString::fromStdString(listen), QString::fromStdString(executable), autostartFolder());
}

}  // namespace parlex::os
