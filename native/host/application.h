#pragma once

#include <memory>

#include "bridge/command_bridge.h"
#include "os/permissions.h"
#include "platform/platform.h"
#include "shell/applications_thread.h"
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
// host API and the update facility, over the desktop `platform`. Building it throws
// std::runtime_error when a part cannot be created. `remote` carries the requests of other
// processes to it.
class Application {
public:
    // `background`: the first show leaves the dashboard closed, unless it is asked for before.
    Application(bool background, RemoteControl& remote, os::DesktopPlatform& platform);
    ~Application();

    int run();

    // The host API as the pages reach it: their calls and the events they hear.
    const bridge::CommandBridge& commands() const { return commands_; }
    shell::EventHub& events() { return events_; }

private:
    void buildProfile();
    void buildUpdates();
    void buildWindows();
    void registerPageCommands();
    void showDashboard();

    os::DesktopPlatform& platform_;
    shell::EventHub events_;
    shell::ApplicationsThread applications_;
    bridge::CommandBridge commands_{&applications_};
    windows::WindowSet windows_;
    windows::WindowShapes shapes_;
    QWebEngineProfile* profile_ = nullptr;
    std::unique_ptr<tray::Tray> tray_;
    std::unique_ptr<shell::GlobalShortcuts> shortcuts_;
    std::unique_ptr<shell::UpdateService> updates_;
    std::unique_ptr<OsCommands> os_;
    std::unique_ptr<os::PermissionProbe> permissions_;
    bool background_;
};

}  // namespace parlex::host
