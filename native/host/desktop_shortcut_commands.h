#pragma once

#include "bridge/command_bridge.h"
#include "platform/desktop_shortcuts.h"

namespace parlex::host {

// Parlex's keys in the desktop's own keyboard settings, for the Shortcuts page:
// get_desktop_shortcut {action, accelerator}, answering where Parlex's entry
// for the action stands against those keys; add_desktop_shortcut {action, accelerator, name}, which
// binds them and answers the same, read back; remove_desktop_shortcut {action}. An accelerator that
// does not parse fails with "unparsable", a call on a session that does not need them with
// "unavailable", a change the desktop refuses with "failed" and the reason.
void registerDesktopShortcutCommands(bridge::CommandBridge& bridge, os::DesktopShortcuts& shortcuts);

}  // namespace parlex::host
