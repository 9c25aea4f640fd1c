#include "kde_platform.h"

#include <QCoreApplication>

#include "fake_input_keyboard.h"
#include "fake-input-client.h"
#include "kglobalaccel_shortcuts.h"
#include "os/system_clock.h"
#include "plasma-window-management-client.h"
#include "plasma_desktop.h"
#include "platform/linux/atspi_accessibility.h"
#include "platform/linux/portal_global_shortcuts.h"
#include "platform/linux/portal_keyboard.h"
#include "platform/linux/user_unit_backend.h"
#include "platform/wayland/data_control_clipboard.h"
#include "platform/wayland/wayland_desktop.h"
#include "platform/wayland/wayland_globals.h"
#include "platform/wayland/wayland_keyboard.h"
#include "platform/wayland/wayland_window_system.h"

namespace parlex::os {

namespace {

// The desktop's service for shortcuts: the portal's where Plasma 6 or later offers it, KDE's own
// global shortcuts otherwise; `source` says which.
std::unique_ptr<GlobalShortcutService> shortcutService(std::optional<ShortcutSource>& source) {
    if (qEnvironmentVariableIntValue("KDE_SESSION_VERSION") >= 6) {
        if (auto portal = PortalGlobalShortcuts::open()) {
            source = ShortcutSource::Portal;
            return portal;
        }
    }
    auto service = KGlobalAccelShortcuts::open();
    if (service) source = ShortcutSource::KGlobalAccel;
    return service;
}

std::unique_ptr<Keyboard> waylandKeys(bool fakeInput) {
    if (fakeInput) return std::make_unique<FakeInputKeyboard>();
    return std::make_unique<PortalKeyboard>();
}

// The text bridge's services over `DesktopView`, the desktop as this Parlex can see it: KWin's
// window management where it is granted (PlasmaDesktop), else the accessibility bus's record of the
// focused application (WaylandDesktop).
template <typename DesktopView>
class KdeTextServices : public TextServices {
public:
    template <typename... Arguments>
    explicit KdeTextServices(bool fakeInput, const Arguments&... arguments)
        : desktop_(arguments...), keyboard_([this] { return desktop_.x11ClientInFront(); }, waylandKeys(fakeInput)) {}

    Platform& platform() override { return platform_; }

private:
    DataControlClipboard clipboard_;
    DesktopView desktop_;
    WaylandKeyboard keyboard_;
    AtspiAccessibility accessibility_{desktop_};
    SystemClock clock_;
    Platform platform_{clipboard_, keyboard_, desktop_, accessibility_, clock_};
};

}  // namespace

KdePlatform::KdePlatform()
    : fakeInput_(compositorOffers(org_kde_kwin_fake_input_interface.name)),
      windowManagement_(compositorOffers(org_kde_plasma_window_management_interface.name)),
      shortcuts_(shortcutService(shortcutSource_)),
      // Parlex brings another application back only where KWin lets it.
      windows_(windowManagement_ ? std::make_unique<X11WindowSystem>() : std::make_unique<WaylandWindowSystem>()),
      startAtLogin_(autostartFolder(), QCoreApplication::applicationFilePath()) {}

std::unique_ptr<TextServices> KdePlatform::makeTextServices() {
    if (windowManagement_) return std::make_unique<KdeTextServices<PlasmaDesktop>>(fakeInput_);
    return std::make_unique<KdeTextServices<WaylandDesktop>>(fakeInput_, focus_);
}

std::unique_ptr<LocalBackendService> KdePlatform::makeLocalBackendService(const std::string& listen,
                                                                          const std::string& executable) {
    return makeUserUnitBackend(QString::fromStdString(listen), QString::fromStdString(executable), autostartFolder());
}

}  // namespace parlex::os
