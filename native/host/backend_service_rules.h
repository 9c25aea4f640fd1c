#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace parlex::host {

// Running the local AI backend, parlex-backend, for a Parlex built for an address on this machine.
// Where the user's systemd manager runs and knows the user unit, the unit runs it and the switch
// enables the unit; elsewhere Parlex starts it itself and a login entry starts it at login.

// The user unit the packages and the per-user installation put where the user manager finds it.
inline constexpr const char* kBackendUnit = "parlex-backend.service";
// The login entry of the fallback, in the user's autostart folder.
inline constexpr const char* kBackendLoginEntry = "parlex-backend.desktop";

// Where the local backend has to listen for a Parlex built for `backendUrl`: "HOST:PORT" for an
// http address on this machine's loopback, nothing for any other (a hosted backend).
std::optional<QString> localBackendListen(const QString& backendUrl);

// The login entry that starts `executable --listen LISTEN`.
QByteArray backendLoginEntry(const QString& executable, const QString& listen);

// Whether a unit file state from the user manager means the unit starts with the user's session.
bool unitStartsAtLogin(const QString& unitFileState);
// Whether a unit's active state means its program runs or is starting.
bool unitRunning(const QString& activeState);

// `path` with the home folder written as "~", as the page shows it.
QString pathForShowing(const QString& path, const QString& home);

enum class ServiceManager { Systemd, Parlex };

// What `get_local_backend` answers. `atLogin` and `active` are unknown (null) when they cannot be
// read: the page then goes by whether the backend answers.
struct LocalBackendState {
    bool local = false;
    ServiceManager manager = ServiceManager::Parlex;
    std::optional<bool> atLogin;
    std::optional<bool> active;
    QString settingsFile;
};

// {local, manager: "systemd" | "parlex", atLogin, active, settingsFile}; {local: false} alone for a
// hosted backend.
QByteArray localBackendJson(const LocalBackendState& state);

}  // namespace parlex::host
