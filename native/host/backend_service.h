#pragma once

#include <QString>
#include <optional>
#include <variant>

#include "bridge/command_bridge.h"
#include "host/backend_service_rules.h"

namespace parlex::host {

// The local AI backend as a service of the user's session, for the Providers page and onboarding:
// whether it starts at login, starting it now, and the folder of its settings file. The user's
// systemd manager runs it where it answers on the session bus and knows the user unit; elsewhere
// Parlex starts parlex-backend itself, and a login entry starts it at login.
class LocalBackend {
public:
    // `backendUrl`: the AI backend address this Parlex was built for. `executable`: the
    // parlex-backend Parlex starts itself. `loginFolder`: the user's autostart folder.
    LocalBackend(const QString& backendUrl, QString executable, QString loginFolder);

    // get_local_backend, set_local_backend_at_login {enabled} (turning it on also starts the
    // backend), start_local_backend, and open_local_backend_settings; each answers what
    // get_local_backend answers, or fails with the reason.
    void registerCommands(bridge::CommandBridge& bridge);

private:
    ServiceManager manager() const;
    LocalBackendState state() const;
    std::optional<QString> setAtLogin(bool enabled) const;
    std::optional<QString> start() const;
    std::optional<QString> openSettingsFolder() const;
    QString loginEntryFile() const;

    std::optional<QString> listen_;
    QString executable_;
    QString loginFolder_;
};

}  // namespace parlex::host
