#include "host/os_commands.h"

#include <QJsonDocument>
#include <QJsonObject>

#include "os/active_context.h"
#include "os/clipboard_paste.h"
#include "os/insertion.h"
#include "os/platform.h"
#include "os/selection.h"
#include "os/system_clock.h"
#include "os/x11/accessibility_switch.h"
#include "os/x11/x11_accessibility.h"
#include "os/x11/x11_clipboard.h"
#include "os/x11/x11_desktop.h"
#include "os/x11/x11_display.h"
#include "os/x11/x11_keyboard.h"
#include "shell/session_end.h"

namespace parlex::host {

using bridge::CheckedArgs;
using bridge::Outcome;

struct OsCommands::Services {
    os::X11Clipboard clipboard;
    os::X11Keyboard keyboard;
    os::X11Desktop desktop;
    os::AtspiAccessibility accessibility{desktop};
    os::SystemClock clock;
    os::Platform platform{clipboard, keyboard, desktop, accessibility, clock};
};

namespace {

std::string utf8(const QJsonValue& value) {
    return value.toString().toStdString();
}

QString qstring(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

Outcome object(const QJsonObject& value) {
    return Outcome::result(QJsonDocument(value).toJson(QJsonDocument::Compact));
}

}  // namespace

OsCommands::OsCommands() {
    // Applications started from now on expose their text controls to us.
    os::enableAccessibilityBus();
    // Without its display the session is over: quit cleanly rather than let any thread end the process.
    os::onX11ConnectionLost([] { shell::requestQuit(shell::QuitReason::DisplayLost); });
    services_ = std::make_unique<Services>();
}

OsCommands::~OsCommands() = default;

void OsCommands::registerCommands(bridge::CommandBridge& bridge) {
    os::Platform& platform = services_->platform;
    os::Desktop& desktop = services_->desktop;

    bridge.handle("insert_text", [&platform](const CheckedArgs& args) {
        const auto placement = args.value("afterSelection").toBool() ? os::Placement::AfterSelection
                                                                     : os::Placement::AtSelection;
        os::insertText(platform, utf8(args.value("text")), utf8(args.value("strategy")), placement);
        return Outcome::null();
    });
    bridge.handle("replace_selected_text", [&platform](const CheckedArgs& args) {
        os::insertText(platform, utf8(args.value("text")), utf8(args.value("strategy")));
        return Outcome::null();
    });

    bridge.handle("write_clipboard", [&platform](const CheckedArgs& args) {
        os::clipboardWriteText(platform, utf8(args.value("text")));
        return Outcome::null();
    });
    bridge.handle("read_clipboard", [&platform](const CheckedArgs&) {
        return Outcome::result(bridge::jsonString(qstring(os::clipboardReadText(platform).value_or(""))));
    });
    bridge.handle("get_selected_text", [&platform](const CheckedArgs&) {
        const os::SelectedText selected = os::getSelectedText(platform);
        return object({{"text", qstring(selected.text)}, {"via", qstring(selected.via)}});
    });
    bridge.handle("get_active_context", [&desktop](const CheckedArgs&) {
        const os::ActiveContext context = os::getActiveContext(desktop);
        return object({{"appIdentifier", qstring(context.appIdentifier)},
                       {"appName", qstring(context.appName)},
                       {"windowTitle", qstring(context.windowTitle)}});
    });
    bridge.handle("activate_app", [&desktop](const CheckedArgs& args) {
        return Outcome::result(os::activateApp(desktop, utf8(args.value("appIdentifier"))) ? "true" : "false");
    });
}

}  // namespace parlex::host
