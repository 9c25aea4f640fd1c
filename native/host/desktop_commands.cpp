/*
 * Connects the pages' commands to the desktop platform: permissions, desktop features and starting
 * at login. Each register function hands the bridge handlers that hold references to the objects
 * passed in, so those objects must live as long as the handlers can be called. A handler asks its
 * object anew on each call and answers with JSON text, so nothing here can go stale.
 */
#include "host/desktop_commands.h"

#include <QJsonDocument>
#include <QJsonObject>

#include "shell/web_window.h"

namespace parlex::host {

using bridge::CheckedArgs;
using bridge::Outcome;

namespace {

// Fits the platform to the interface of the permission functions. It keeps a reference, so the
// platform must outlive the probe.
class DesktopPermissionProbe : public os::PermissionProbe {
public:
    explicit DesktopPermissionProbe(os::DesktopPlatform& platform) : platform_(platform) {}

    bool accessibilityEnabled() override { return platform_.accessibilitySwitch().enabled(); }
    bool enableAccessibility() override { return platform_.accessibilitySwitch().enable(); }
    bool globalShortcutsAvailable() override { return platform_.shortcuts().available(); }
    // The one answer that comes from the shell and not the platform, because the pages' capture
    // policy decides it.
    bool audioCaptureAllowed() override { return shell::appMayCaptureAudio(); }
    bool notificationServiceAvailable() override { return platform_.notifications().available(); }

private:
    os::DesktopPlatform& platform_;
};

// Passing the size keeps the whole text, even with a null byte inside.
QString qstring(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The host API's name of `source` (its ShortcutSource enum).
QString sourceName(os::ShortcutSource source) {
    switch (source) {
    case os::ShortcutSource::Grab: return QStringLiteral("grab");
    case os::ShortcutSource::Portal: return QStringLiteral("portal");
    case os::ShortcutSource::KGlobalAccel: return QStringLiteral("kglobalaccel");
    case os::ShortcutSource::DesktopSettings: return QStringLiteral("desktopSettings");
    case os::ShortcutSource::DesktopLines: break;
    }
    return QStringLiteral("desktopLines");
}

// Keeps an unreadable record apart from a switched-off one: an empty enabled becomes null, not
// false, as in {"enabled":null,"file":"..."}.
Outcome startAtLoginAnswer(const os::StartAtLoginState& state) {
    const QJsonValue enabled = state.enabled ? QJsonValue(*state.enabled) : QJsonValue(QJsonValue::Null);
    const QJsonObject answer{{"enabled", enabled}, {"file", qstring(state.location)}};
    return Outcome::result(QJsonDocument(answer).toJson(QJsonDocument::Compact));
}

}  // namespace

std::unique_ptr<os::PermissionProbe> makeDesktopPermissionProbe(os::DesktopPlatform& platform) {
    return std::make_unique<DesktopPermissionProbe>(platform);
}

// check_permission and request_permission differ only in the function they call, so one factory
// builds both handlers. The function pointer is captured by value because the factory's parameter
// is gone once it returns.
void registerPermissionCommands(bridge::CommandBridge& bridge, os::PermissionProbe& probe) {
    const auto answer = [&probe](std::string (*question)(os::PermissionProbe&, std::string_view)) {
        return [&probe, question](const CheckedArgs& args) {
            // The function takes a string_view, so the string needs a name to stay alive during
            // the call.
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

void registerDesktopFeatureCommands(bridge::CommandBridge& bridge, os::DesktopPlatform& platform) {
    bridge.handle("get_desktop_features", [&platform](const CheckedArgs&) {
        const auto source = platform.shortcutSource();
        const QJsonObject answer{{"shortcutSource", source ? QJsonValue(sourceName(*source)) : QJsonValue(QJsonValue::Null)},
                                 {"remoteControl", platform.pasteNeedsRemoteControl()}};
        return Outcome::result(QJsonDocument(answer).toJson(QJsonDocument::Compact));
    });
}

void registerStartAtLoginCommands(bridge::CommandBridge& bridge, os::StartAtLogin& startAtLogin) {
    bridge.handle("get_start_at_login",
                  [&startAtLogin](const CheckedArgs&) { return startAtLoginAnswer(startAtLogin.read()); });
    bridge.handle("set_start_at_login", [&startAtLogin](const CheckedArgs& args) {
        const auto state = startAtLogin.set(args.value("enabled").toBool());
        // A string in the variant is the reason of a failure; only without one is the state taken
        // out and answered, in the form the get command uses.
        if (const auto* failure = std::get_if<std::string>(&state)) return Outcome::failure(qstring(*failure));
        return startAtLoginAnswer(std::get<os::StartAtLoginState>(state));
    });
}

}  // namespace parlex::host
