/*
 * Serves the page that manages Parlex's entries in the desktop's keyboard settings. Commands that
 * take an accelerator pass through one wrapper, which checks the session, parses the keys and only
 * then runs the command's own code with the chord. Removal needs no keys and checks the session
 * itself. The handlers refer to `shortcuts` without owning it, so it must outlive their use.
 */
#include "host/desktop_shortcut_commands.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <variant>

#include "shell/accelerator.h"

namespace parlex::host {

using bridge::CheckedArgs;
using bridge::Outcome;

namespace {

// Only the exact, lower-case "palette" selects the palette; any other text, "Palette" included,
// means ToggleDictation.
os::DesktopAction actionOf(const CheckedArgs& args) {
    return args.value("action").toString() == QLatin1String("palette") ? os::DesktopAction::Palette
                                                                       : os::DesktopAction::ToggleDictation;
}

// The answers are JSON strings, so the inner quotes belong to them. Absent leaves the switch for
// the last return, which gives every path through the function a value.
Outcome stateAnswer(os::DesktopShortcutState state) {
    switch (state) {
    case os::DesktopShortcutState::Added: return Outcome::result(R"("added")");
    case os::DesktopShortcutState::OtherKeys: return Outcome::result(R"("otherKeys")");
    case os::DesktopShortcutState::Absent: break;
    }
    return Outcome::result(R"("absent")");
}

Outcome unavailable() {
    return Outcome::failure(QStringLiteral("Parlex takes its shortcuts itself on this desktop"), QStringLiteral("unavailable"));
}

}  // namespace

void registerDesktopShortcutCommands(bridge::CommandBridge& bridge, os::DesktopShortcuts& shortcuts) {
    // Runs `then` with the chord of the call's accelerator, on a session that needs desktop shortcuts.
    const auto withChord = [&shortcuts](auto then) {
        return [&shortcuts, then](const CheckedArgs& args) {
            // Asked at each call, not once at registration, and before parsing: on a session
            // without need of these entries even a malformed accelerator answers "unavailable",
            // not "unparsable".
            if (!shortcuts.needed()) return unavailable();
            const auto parsed = shell::parseAccelerator(args.value("accelerator").toString());
            if (const auto* error = std::get_if<QString>(&parsed)) return Outcome::failure(*error, QStringLiteral("unparsable"));
            return then(args, std::get<os::KeyChord>(parsed));
        };
    };
    bridge.handle("get_desktop_shortcut", withChord([&shortcuts](const CheckedArgs& args, const os::KeyChord& chord) {
        return stateAnswer(shortcuts.state(actionOf(args), chord));
    }));
    bridge.handle("add_desktop_shortcut", withChord([&shortcuts](const CheckedArgs& args, const os::KeyChord& chord) {
        const os::DesktopAction action = actionOf(args);
        // add() returns a text only when something went wrong; the state is then not queried and
        // the text becomes the failure's reason.
        if (const auto problem = shortcuts.add(action, chord, args.value("name").toString().toStdString())) {
            return Outcome::failure(QString::fromStdString(*problem));
        }
        // A fresh query rather than a fixed "added", so an entry that ended up with different keys
        // is reported as "otherKeys".
        return stateAnswer(shortcuts.state(action, chord));
    }));
    bridge.handle("get_desktop_shortcut_lines", withChord([&shortcuts](const CheckedArgs& args, const os::KeyChord& chord) {
        const auto lines = shortcuts.lines(actionOf(args), chord);
        // Shares its code with the unneeded session above; only the text tells the two apart.
        if (!lines) return Outcome::failure(QStringLiteral("no configuration lines for these keys"), QStringLiteral("unavailable"));
        QJsonArray texts;
        for (const std::string& line : lines->lines) texts.append(QString::fromStdString(line));
        const QJsonObject answer{{"lines", texts}, {"file", QString::fromStdString(lines->file)}};
        return Outcome::result(QJsonDocument(answer).toJson(QJsonDocument::Compact));
    }));
    bridge.handle("remove_desktop_shortcut", [&shortcuts](const CheckedArgs& args) {
        if (!shortcuts.needed()) return unavailable();
        if (const auto problem = shortcuts.remove(actionOf(args))) return Outcome::failure(QString::fromStdString(*problem));
        return Outcome::null();
    });
}

}  // namespace parlex::host
