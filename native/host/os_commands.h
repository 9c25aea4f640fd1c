#pragma once

#include <memory>

#include "bridge/command_bridge.h"

namespace parlex::host {

// The OS text bridge's commands over this platform's implementation.
class OsCommands {
public:
    OsCommands();
    ~OsCommands();

    void registerCommands(bridge::CommandBridge& bridge);

private:
    struct Services;
    std::unique_ptr<Services> services_;
};

}  // namespace parlex::host
