/*
 * Builds the X11 side's objects: the set of services for text work, and the local backend service,
 * which shares its autostart folder with the start-at-login entry.
 */
#include "x11_platform.h"

#include <QCoreApplication>

#include "os/system_clock.h"
#include "platform/linux/atspi_accessibility.h"
#include "platform/linux/user_unit_backend.h"
#include "x11_clipboard.h"
#include "x11_desktop.h"
#include "x11_keyboard.h"

namespace parlex::os {

namespace {

class X11TextServices : public TextServices {
public:
    Platform& platform() override { return platform_; }

private:
    X11Clipboard clipboard_;
    X11Keyboard keyboard_;
    X11Desktop desktop_;
    // The order of these members matters: accessibility_ is given desktop_, and platform_ is given
    // all five others, so each must be declared after what it refers to. Destruction then runs in
    // reverse.
    AtspiAccessibility accessibility_{desktop_};
    SystemClock clock_;
    Platform platform_{clipboard_, keyboard_, desktop_, accessibility_, clock_};
};

}  // namespace

X11Platform::X11Platform() : startAtLogin_(autostartFolder(), QCoreApplication::applicationFilePath()) {}

std::unique_ptr<TextServices> X11Platform::makeTextServices() {
    return std::make_unique<X11TextServices>();
}

std::unique_ptr<LocalBackendService> X11Platform::makeLocalBackendService(const std::string& listen,
                                                                      const std::string& executable) {
    return makeUserUnitBackend(QString::fromStdString(listen), QString::fromStdString(executable), autostartFolder());
}

}  // namespace parlex::os
