#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "bridge/command_bridge.h"
#include "platform/platform.h"

namespace parlex::host {

// The local AI backend for the Providers page and onboarding, for a Parlex built for a backend on
// this machine: whether it starts at login, starting it now, and its settings file's folder.

// Where the local backend has to listen for a Parlex built for `backendUrl`: "HOST:PORT" for an
// http address on this machine's loopback, nothing for any other (a hosted backend).
std::optional<QString> localBackendListen(const QString& backendUrl);

// `path` with the home folder written as "~", as the page shows it.
QString pathForShowing(const QString& path, const QString& home);

// {local: true, manager: "session" | "parlex", atLogin, active, settingsFile}.
QByteArray localBackendJson(const os::LocalBackendState& state, const QString& home);

// get_local_backend, set_local_backend_at_login {enabled} (turning it on also starts the backend),
// start_local_backend and open_local_backend_settings; each answers what get_local_backend answers
// ({local: false} alone for a hosted backend, where the others fail), or fails with the reason.
// `executable`: the parlex-backend installed beside Parlex.
void registerLocalBackendCommands(bridge::CommandBridge& bridge, os::DesktopPlatform& platform, const QString& backendUrl,
                                  const QString& executable);

}  // namespace parlex::host
