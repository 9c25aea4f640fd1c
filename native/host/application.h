#pragma once

#include <memory>

#include "bridge/command_bridge.h"
#include "host/backend_service.h"
#include "os/permissions.h"
#include "shell/autostart.h"
#include "shell/event_hub.h"
#include "windows/window_shapes.h"

class QWebEngineProfile;

namespace parlex::shell {
class GlobalShortcuts;
class UpdateService;
}

namespace parlex::tray {
class Tray;
}

namespace parlex::host {

class OsCommands;
class RemoteControl;

// The whole process: the profile the pages share, the main and bar windows, the tray icon, the
// command bridge and the update facility. Building it throws std::runtime_error when a part cannot
// be created. `remote` carries the requests of other processes to it.
class Application {
public:
    // `background`: the first show leaves the dashboard closed, unless it is asked for before.
    Application(bool background, RemoteControl& remote);
    ~Application();

    int run();

private:
    void buildProfile();
    void buildUpdates();
    void buildWindows();
    void showDashboard();

    shell::EventHub events_;
    bridge::CommandBridge commands_;
    windows::WindowSet windows_;
    windows::WindowShapes shapes_{windows_, events_};
    QWebEngineProfile* profile_ = nullptr;
    std::unique_ptr<tray::Tray> tray_;
    std::unique_ptr<shell::GlobalShortcuts> shortcuts_;
    std::unique_ptr<shell::UpdateService> updates_;
    std::unique_ptr<OsCommands> os_;
    std::unique_ptr<os::PermissionProbe> permissions_;
    shell::Autostart autostart_;
    LocalBackend localBackend_;
    bool background_;
};

}  // namespace parlex::host
