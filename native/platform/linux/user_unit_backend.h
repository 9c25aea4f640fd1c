#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

#include "platform/local_backend_service.h"

namespace parlex::os {

// The local AI backend on a Linux desktop. Where the user's systemd manager runs and knows the user
// unit the packages and the per-user installation put in place, the unit runs it and the switch
// enables the unit; elsewhere Parlex starts it itself and an XDG login entry starts it at login.

inline constexpr const char* kBackendUnit = "parlex-backend.service";
inline constexpr const char* kBackendLoginEntry = "parlex-backend.desktop";

// The login entry that starts `executable --listen LISTEN`.
QByteArray backendLoginEntry(const QString& executable, const QString& listen);
// Whether a unit file state from the user manager means the unit starts with the user's session.
bool unitStartsAtLogin(const QString& unitFileState);
// Whether a unit's active state means its program runs or is starting.
bool unitRunning(const QString& activeState);

// `loginFolder`: the user's autostart folder.
std::unique_ptr<LocalBackendService> makeUserUnitBackend(const QString& listen, const QString& executable,
                                                         const QString& loginFolder);

}  // namespace parlex::os
