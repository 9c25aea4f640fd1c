#pragma once

#include "bridge/command_bridge.h"
#include "platform/desktop_shortcuts.h"

namespace parlex::host {

// Parlex's keys in the desktop's own keyboard settings, for the Shortcuts and Commands pages:
// get_desktop_shortcut {action, commandId?, accelerator}, answering where Parlex's entry for the
// action stands against those keys; add_desktop_shortcut {action, commandId?, accelerator, name},
// which binds them and answers the same, read back; get_desktop_shortcut_lines, the lines the user
// adds himself; remove_desktop_shortcut {action, commandId?}. The action "run-command" names its
// command by `commandId`, which must have a command id's form ("invalid_arguments" otherwise). An
// accelerator that does not parse fails with "unparsable", a call on a session that does not need
// them with "unavailable", a change the desktop refuses with "failed" and the reason.
void registerDesktopShortcutCommands(bridge::CommandBridge& bridge, os::DesktopShortcuts& shortcuts);

}  // namespace parlex::host
