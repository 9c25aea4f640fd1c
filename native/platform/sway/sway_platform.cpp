#include "sway_platform.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <unistd.h>

#include "platform/wayland/data_control_clipboard.h"
#include "os/system_clock.h"
#include "platform/linux/atspi_accessibility.h"
#include "platform/linux/user_unit_backend.h"
#include "sway_desktop.h"
#include "sway_key_bindings.h"
#include "platform/wayland/virtual_keyboard.h"

namespace parlex::os {

namespace {

class SwayTextServices : public TextServices {
public:
    Platform& platform() override { return platform_; }

private:
    DataControlClipboard clipboard_;
    SwayDesktop desktop_{SwayIpc(SwayIpc::sessionSocket())};
    VirtualKeyboard keyboard_;
    AtspiAccessibility accessibility_{desktop_};
    SystemClock clock_;
    Platform platform_{clipboard_, keyboard_, desktop_, accessibility_, clock_};
};

}  // namespace

SwayPlatform::SwayPlatform()
    : shortcuts_(nullptr),
      startAtLogin_(autostartFolder(), QCoreApplication::applicationFilePath()),
      desktopShortcuts_(std::make_unique<SwayKeyBindings>(
          QCoreApplication::applicationFilePath().toStdString(),
          swayConfigFile(qEnvironmentVariable("XDG_CONFIG_HOME").toStdString(), QDir::homePath().toStdString()))) {
    // Sway focuses every window that appears, whatever its X11 client asks: Parlex's floating windows
    // (the bar and its panels) must not take the focus from the application the user writes in. The
    // dashboard, tiled, still takes it when it opens.
    const std::string rule = "no_focus [pid=" + std::to_string(::getpid()) + " floating]";
    if (!SwayIpc(SwayIpc::sessionSocket()).run(rule)) {
        std::fprintf(stderr, "warning: Sway did not take the rule that keeps Parlex's bar from taking the focus\n");
    }
}

std::unique_ptr<TextServices> SwayPlatform::makeTextServices() { return std::make_unique<SwayTextServices>(); }

std::unique_ptr<LocalBackendService> SwayPlatform::makeLocalBackendService(const std::string& listen,
                                                                           const std::string& executable) {
    return makeUserUnitBackend(QString::fromStdString(listen), QString::fromStdString(executable), autostartFolder());
}

}  // namespace parlex::os
