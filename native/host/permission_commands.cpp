/*
 * Connects the page's permission commands to the desktop. The probe class passes each question on
 * to the function that knows the answer and stores nothing, so every command sees the state of
 * that moment. The handlers turn the page's JSON arguments into the plain strings that the
 * permission logic in os works with, and turn its answers back into JSON.
 */
#include "host/permission_commands.h"

#include <QJsonDocument>
#include <QJsonObject>

#include "os/x11/accessibility_switch.h"
#include "shell/desktop_notifications.h"
#include "shell/global_shortcuts.h"
#include "shell/web_window.h"

namespace parlex::host {

using bridge::CheckedArgs;
using bridge::Outcome;

namespace {

class DesktopPermissionProbe : public os::PermissionProbe {
public:
    bool accessibilityEnabled() override { return os::accessibilityBusEnabled(); }
    bool enableAccessibility() override { return os::enableAccessibilityBus(); }
    bool globalShortcutsAvailable() override { return shell::GlobalShortcuts::available(); }
    bool audioCaptureAllowed() override { return shell::appMayCaptureAudio(); }
    bool notificationServiceAvailable() override { return shell::notificationServiceAvailable(); }
};

// The length is passed along, so the text is not cut at a null character.
QString qstring(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

std::unique_ptr<os::PermissionProbe> makeDesktopPermissionProbe() {
    return std::make_unique<DesktopPermissionProbe>();
}

void registerPermissionCommands(bridge::CommandBridge& bridge, os::PermissionProbe& probe) {
    // Builds the handler for a question about one kind of permission, as two commands differ only
    // in the function they call. The returned handler holds its own copy of the function pointer
    // and a reference to the probe itself, so it stays valid after this function has returned.
    const auto answer = [&probe](std::string (*question)(os::PermissionProbe&, std::string_view)) {
        return [&probe, question](const CheckedArgs& args) {
            const std::string kind = args.value("kind").toString().toStdString();
            return Outcome::result(bridge::jsonString(qstring(question(probe, kind))));
        };
    };
    bridge.handle("check_permission", answer(&os::checkPermission));
    bridge.handle("request_permission", answer(&os::requestPermission));
    bridge.handle("check_all_permissions", [&probe](const CheckedArgs&) {
        QJsonObject all;
        for (const auto& [kind, status] : os::checkAllPermissions(probe)) all.insert(qstring(kind), qstring(status));
        return Outcome::result(QJsonDocument(all).toJson(QJsonDocument::Compact));
    });
}

}  // namespace parlex::host
