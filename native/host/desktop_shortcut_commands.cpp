/*
 * Lets the pages read, add, list and remove Parlex's keys in the desktop's keyboard settings. Each
 * handler checks that the session needs such keys, turns the arguments into an action and, except
 * for removal, an accelerator into a chord, and only then calls the shortcuts object. The first
 * check that fails decides the error. The handlers keep a reference to that object, which must
 * outlive them.
 */
#include "host/desktop_shortcut_commands.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <optional>
#include <variant>

#include "host/command_id.h"
#include "shell/accelerator.h"

namespace parlex::host {

using bridge::CheckedArgs;
using bridge::Outcome;

namespace {

// The call's action, or nullopt for a command whose id does not have a command id's form.
std::optional<os::DesktopAction> actionOf(const CheckedArgs& args) {
    const QString action = args.value("action").toString();
    if (action == QLatin1String("palette")) return os::DesktopAction::Palette;
    // Whatever is neither of the two other names counts as the dictation toggle, so a new action
    // needs its own test above this line.
    if (action != QLatin1String("run-command")) return os::DesktopAction::ToggleDictation;
    const QString id = args.value("commandId").toString();
    // The only way to nullopt, which is why callers can answer it with notACommand.
    if (!isCommandId(id)) return std::nullopt;
    return os::DesktopAction(os::DesktopAction::RunCommand, id.toStdString());
}

Outcome notACommand() {
    return Outcome::failure(QStringLiteral("run-command needs a command's id"), QStringLiteral("invalid_arguments"));
}

// The answers are JSON texts, so the inner quotes belong to the value: the page receives the
// string "added".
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
    // Runs `then` with the call's action and the chord of its accelerator, on a session that needs
    // desktop shortcuts.
    const auto withChord = [&shortcuts](auto then) {
        // The handler outlives this function, so it holds its own copy of then; only shortcuts is
        // held by reference.
        return [&shortcuts, then](const CheckedArgs& args) {
            // Comes first, so a session without need of these keys answers "unavailable" even when
            // the id or the accelerator is bad too.
            if (!shortcuts.needed()) return unavailable();
            const auto action = actionOf(args);
            if (!action) return notACommand();
            const auto parsed = shell::parseAccelerator(args.value("accelerator").toString());
            if (const auto* error = std::get_if<QString>(&parsed)) return Outcome::failure(*error, QStringLiteral("unparsable"));
            return then(args, *action, std::get<os::KeyChord>(parsed));
        };
    };
    bridge.handle("get_desktop_shortcut", withChord([&shortcuts](const CheckedArgs&, const os::DesktopAction& action,
                                                                 const os::KeyChord& chord) {
        return stateAnswer(shortcuts.state(action, chord));
    }));
    bridge.handle("add_desktop_shortcut", withChord([&shortcuts](const CheckedArgs& args, const os::DesktopAction& action,
                                                                 const os::KeyChord& chord) {
        if (const auto problem = shortcuts.add(action, chord, args.value("name").toString().toStdString())) {
            return Outcome::failure(QString::fromStdString(*problem));
        }
        // Reads the state back instead of assuming success, so the page learns what the desktop
        // really holds after the change.
        return stateAnswer(shortcuts.state(action, chord));
    }));
    bridge.handle("get_desktop_shortcut_lines", withChord([&shortcuts](const CheckedArgs&, const os::DesktopAction& action,
                                                                       const os::KeyChord& chord) {
        const auto lines = shortcuts.lines(action, chord);
        // Having no lines is a failure, so the page can tell it from an answer with an empty list.
        if (!lines) return Outcome::failure(QStringLiteral("no configuration lines for these keys"), QStringLiteral("unavailable"));
        QJsonArray texts;
        for (const std::string& line : lines->lines) texts.append(QString::fromStdString(line));
        const QJsonObject answer{{"lines", texts}, {"file", QString::fromStdString(lines->file)}};
        return Outcome::result(QJsonDocument(answer).toJson(QJsonDocument::Compact));
    }));
    // Removal takes no accelerator, so it cannot go through withChord, which would fail it as
    // "unparsable"; it repeats the other two checks in the same order.
    bridge.handle("remove_desktop_shortcut", [&shortcuts](const CheckedArgs& args) {
        if (!shortcuts.needed()) return unavailable();
        const auto action = actionOf(args);
        if (!action) return notACommand();
        if (const auto problem = shortcuts.remove(*action)) return Outcome::failure(QString::fromStdString(*problem));
        return Outcome::null();
    });
}

}  // namespace parlex::host
