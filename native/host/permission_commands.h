#pragma once

#include <memory>

#include "bridge/command_bridge.h"
#include "os/permissions.h"

namespace parlex::host {

// This desktop's answers to the permission questions: the accessibility bus, key grabs on the
// display, the pages' capture policy and the notification service.
std::unique_ptr<os::PermissionProbe> makeDesktopPermissionProbe();

// check_permission, request_permission and check_all_permissions over `probe`, which must outlive
// the bridge's use of it.
void registerPermissionCommands(bridge::CommandBridge& bridge, os::PermissionProbe& probe);

}  // namespace parlex::host
