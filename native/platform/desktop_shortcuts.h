#pragma once

#include <compare>
#include <optional>
#include <string>
#include <vector>

#include "platform/keys.h"

namespace parlex::os {

// What a key bound in the desktop's keyboard settings asks of Parlex: each is one of the options of
// Parlex's command line (--toggle-dictation, --palette, --run-command ID).
struct DesktopAction {
    enum Kind { ToggleDictation, Palette, RunCommand };

    DesktopAction(Kind kind, std::string commandId = {}) : kind(kind), commandId(std::move(commandId)) {}
    auto operator<=>(const DesktopAction&) const = default;

    Kind kind;
    // For RunCommand: the command's id, of a form the command line takes ("builtin.polish", "custom.17").
    std::string commandId;
};

// The arguments of Parlex's command line that ask for `action` (for the dictation, the toggle).
inline std::string desktopActionArguments(const DesktopAction& action) {
    switch (action.kind) {
    case DesktopAction::ToggleDictation: return "--toggle-dictation";
    case DesktopAction::Palette: return "--palette";
    case DesktopAction::RunCommand: break;
    }
    return "--run-command " + action.commandId;
}

// Where Parlex's entry for an action stands in the desktop's keyboard settings.
enum class DesktopShortcutState {
    Absent,     // no entry of Parlex's
    Added,      // the entry runs this Parlex on the keys asked about
    OtherKeys,  // the entry runs on other keys, or another Parlex (changed since it was added)
};

// Lines of the desktop's configuration file that bind keys to Parlex's command line, which the user
// adds to `file` himself.
struct DesktopShortcutLines {
    std::vector<std::string> lines;
    std::string file;
};

// Keys the desktop's own keyboard settings bind to Parlex's command line, where the session lets no
// program take a key system-wide but runs a command when a key is pressed (GNOME on Wayland) or
// when it is pressed and when it is released (Sway). Where the desktop tells of the press only, an
// action bound this way starts on one press and stops on the next. Where Parlex changes the
// settings itself, it changes its own entries only: the user's other shortcuts stay as they are.
// Where they are a configuration file the user writes (Sway), Parlex gives the lines to add.
class DesktopShortcuts {
public:
    virtual ~DesktopShortcuts() = default;

    // The lines for `action` on `chord`, where the user adds them to the desktop's configuration
    // file; nullopt where Parlex adds its entries itself, or no key symbol names the chord's key.
    virtual std::optional<DesktopShortcutLines> lines(const DesktopAction&, const KeyChord&) { return std::nullopt; }

    // Whether Parlex's keys belong in the desktop's keyboard settings on this session.
    virtual bool needed() = 0;
    virtual DesktopShortcutState state(const DesktopAction& action, const KeyChord& chord) = 0;
    // Adds Parlex's entry for `action`, called `name` in the desktop's settings, on `chord` (or moves
    // it there); nullopt once done, else why it could not be.
    virtual std::optional<std::string> add(const DesktopAction& action, const KeyChord& chord, const std::string& name) = 0;
    // Removes Parlex's entry for `action` (nothing to do when there is none); nullopt once done.
    virtual std::optional<std::string> remove(const DesktopAction& action) = 0;
};

// A session where Parlex takes its keys itself.
class NoDesktopShortcuts : public DesktopShortcuts {
public:
    bool needed() override { return false; }
    DesktopShortcutState state(const DesktopAction&, const KeyChord&) override { return DesktopShortcutState::Absent; }
    std::optional<std::string> add(const DesktopAction&, const KeyChord&, const std::string&) override { return kNotHere; }
    std::optional<std::string> remove(const DesktopAction&) override { return kNotHere; }

private:
    static constexpr const char* kNotHere = "Parlex takes its shortcuts itself on this desktop";
};

}  // namespace parlex::os
