#pragma once

#include <memory>

#include "bridge/command_bridge.h"
#include "os/permissions.h"
#include "platform/platform.h"

namespace parlex::host {

// This desktop's answers to the permission questions: the accessibility switch, shortcuts taken
// system-wide, the pages' capture policy and the notification service.
std::unique_ptr<os::PermissionProbe> makeDesktopPermissionProbe(os::DesktopPlatform& platform);

// check_permission, request_permission and check_all_permissions over `probe`, which must outlive
// the bridge's use of it.
void registerPermissionCommands(bridge::CommandBridge& bridge, os::PermissionProbe& probe);

// get_desktop_features: {shortcutSource} where the session's shortcuts come from ("grab",
// "portal", "kglobalaccel", "desktopSettings", "desktopLines", or null where none can be had),
// {remoteControl} whether pasting into applications needs the user's consent to remote control,
// which the desktop asks for the first time.
void registerDesktopFeatureCommands(bridge::CommandBridge& bridge, os::DesktopPlatform& platform);

// get_start_at_login, answering {enabled, file} with `enabled` null for a record that cannot be
// read, and set_start_at_login {enabled}, answering the same or failing with the reason.
void registerStartAtLoginCommands(bridge::CommandBridge& bridge, os::StartAtLogin& startAtLogin);

}  // namespace parlex::host
