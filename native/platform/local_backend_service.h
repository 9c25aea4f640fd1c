#pragma once

#include <optional>
#include <string>

namespace parlex::os {

// What starts Parlex's local AI backend: the session's own service manager, or Parlex itself.
enum class BackendRunner { SessionManager, Parlex };

struct LocalBackendState {
    BackendRunner runner = BackendRunner::Parlex;
    // nullopt when it cannot be read.
    std::optional<bool> atLogin;
    // Whether the service manager runs it now; nullopt where Parlex starts it (the backend's own
    // answer tells then).
    std::optional<bool> active;
    // The backend's settings file.
    std::string settingsFile;
};

// parlex-backend as a service of the user's session, for a Parlex built for a backend on this
// machine. Each change answers why it failed, or nothing.
class LocalBackendService {
public:
    virtual ~LocalBackendService() = default;

    virtual LocalBackendState read() = 0;
    virtual std::optional<std::string> setAtLogin(bool enabled) = 0;
    virtual std::optional<std::string> start() = 0;
    // Opens the settings file's folder in the desktop's file manager, making the file when missing.
    virtual std::optional<std::string> openSettingsFolder() = 0;
};

}  // namespace parlex::os
