#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/desktop_shortcuts.h"

namespace parlex::os {

// Parlex's keys in Sway's configuration file, which the user edits: Parlex gives the `bindsym` lines
// to add, and reads the file to tell whether they are there (the file itself, not the files it
// includes). The dictation key is bound twice, on its press and on its release, so that dictation
// lasts while the key is held, as where Parlex takes the key itself.
class SwayKeyBindings : public DesktopShortcuts {
public:
    // `executable`: the Parlex the lines run; `configFile`: Sway's configuration file.
    SwayKeyBindings(std::string executable, std::string configFile);

    bool needed() override { return true; }
    std::optional<DesktopShortcutLines> lines(const DesktopAction& action, const KeyChord& chord) override;
    // Added when the file has every line; OtherKeys when it runs this action of Parlex on other keys.
    DesktopShortcutState state(const DesktopAction& action, const KeyChord& chord) override;
    std::optional<std::string> add(const DesktopAction&, const KeyChord&, const std::string&) override { return kUserEdits; }
    std::optional<std::string> remove(const DesktopAction&) override { return kUserEdits; }

private:
    static constexpr const char* kUserEdits = "Sway's configuration file is the user's to edit";

    std::string executable_;
    std::string configFile_;
};

// `chord` in the key syntax of Sway's bindsym: modifiers and the key's symbol name joined by '+'
// ("Control+Shift+space", "Mod1+F5", "Mod4+eacute"); nullopt for a key without a symbol.
std::optional<std::string> swayKeys(const KeyChord& chord);

// The configuration lines that run `command` (Parlex's executable, as a command's first word) for
// `action` on `keys` (Sway's syntax): the dictation on the key's press and on its release, anything
// else on its press.
std::vector<std::string> swayBindingLines(const std::string& command, const DesktopAction& action, const std::string& keys);

// Sway's configuration file: under XDG_CONFIG_HOME when it is set (an absolute path), else under
// the home folder's .config.
std::string swayConfigFile(const std::string& xdgConfigHome, const std::string& home);

// How `path` is shown to the user: with the home folder as "~".
std::string pathForDisplay(const std::string& path, const std::string& home);

// `DesktopShortcutState` of `lines` in the configuration `text`: every line there (spaces around
// and between words aside, comments left out) is Added; a line running the same command on other
// keys is OtherKeys; else Absent.
DesktopShortcutState bindingLinesState(const std::string& text, const std::vector<std::string>& lines);

}  // namespace parlex::os
