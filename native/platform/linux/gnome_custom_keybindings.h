#pragma once

#include <string>
#include <vector>

#include "platform/desktop_shortcuts.h"

namespace parlex::os {

// Parlex's keys among GNOME's custom keyboard shortcuts, through GNOME's own settings schema: the
// media-keys settings list the paths of the custom entries (`custom-keybindings`), and each entry,
// at its path, holds a name, a command and a binding. Parlex's entries live at paths of its own
// under GNOME's folder for them; the list is read, changed for Parlex's path alone and written
// back, so the user's own entries stay.
class GnomeCustomKeybindings : public DesktopShortcuts {
public:
    // `executable`: the Parlex the entries run.
    explicit GnomeCustomKeybindings(std::string executable);

    // Whether GNOME's schemas for custom shortcuts are installed.
    bool needed() override;
    DesktopShortcutState state(const DesktopAction& action, const KeyChord& chord) override;
    std::optional<std::string> add(const DesktopAction& action, const KeyChord& chord, const std::string& name) override;
    std::optional<std::string> remove(const DesktopAction& action) override;

private:
    std::string executable_;
};

// The settings path of Parlex's entry for `action`.
std::string customKeybindingPath(const DesktopAction& action);

// The command an entry runs: `executable`, quoted where it needs to be for GNOME, which splits the
// command into arguments as a shell would (without running one), and the action's option.
std::string customKeybindingCommand(const std::string& executable, const DesktopAction& action);

// `paths` with `path` once, at the end when it was not there (present), or without it.
std::vector<std::string> withCustomKeybinding(std::vector<std::string> paths, const std::string& path, bool present);

}  // namespace parlex::os
