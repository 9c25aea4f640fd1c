#pragma once

#include <memory>

#include "bridge/command_bridge.h"
#include "platform/platform.h"

namespace parlex::host {

// The OS text bridge's commands over the platform's text services, which are made, used and let go
// on the bridge's applications thread only.
class OsCommands {
public:
    OsCommands(os::DesktopPlatform& platform, bridge::ApplicationsThread& thread);
    ~OsCommands();

    void registerCommands(bridge::CommandBridge& bridge);

private:
    struct Services;
    std::shared_ptr<Services> services_;
    bridge::ApplicationsThread& thread_;
};

}  // namespace parlex::host
