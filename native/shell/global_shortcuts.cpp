/*
 * Turns accelerator texts into key chords, takes them through the platform's grabber and sends
 * what comes back to the pages over the event hub. The chord, not the text, is the identity
 * throughout: registering, releasing, querying and delivering all look it up in one list of
 * registrations. The desktop's later answers are kept in a second list, also by chord, and joined
 * to the registrations only when the pages ask for them. Both lists are used without a lock, so
 * the bridge's calls and the grabber's callbacks must arrive on the same thread.
 */
#include "shell/global_shortcuts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

#include "shell/accelerator.h"
#include "shell/event_hub.h"

namespace parlex::shell {

namespace {

// Gives a grab failure its stable code for the pages and a sentence for people. With no default
// label the compiler can warn about an enumerator left out; Failed, and any value without a case,
// ends at the general answer after the switch.
GlobalShortcuts::Failure failureOf(os::GrabFailure failure, const QString& accelerator) {
    switch (failure) {
    case os::GrabFailure::Unavailable:
        return {QStringLiteral("unavailable"), QStringLiteral("this session lets no program take shortcuts system-wide")};
    case os::GrabFailure::NoKey:
        return {QStringLiteral("noKey"),
                QStringLiteral("no key of the current keyboard layout types the key of \"%1\"").arg(accelerator)};
    case os::GrabFailure::Taken:
        return {QStringLiteral("taken"),
                QStringLiteral("the shortcut \"%1\" is already taken by another program").arg(accelerator)};
    case os::GrabFailure::Refused:
        return {QStringLiteral("refused"), QStringLiteral("the desktop refused the shortcut \"%1\"").arg(accelerator)};
    case os::GrabFailure::Failed: break;
    }
    return {QStringLiteral("failed"), QStringLiteral("the shortcut \"%1\" could not be grabbed").arg(accelerator)};
}

}  // namespace

GlobalShortcuts::GlobalShortcuts(os::ShortcutGrabber& grabber, EventHub& events) : grabber_(grabber), events_(events) {
    // The callbacks hold this object's address, so it must stay where it is for as long as the
    // grabber can call them.
    grabber_.setListener({
        [this](const os::KeyChord& chord, bool pressed) { deliver(chord, pressed); },
        [this] { events_.broadcast(QStringLiteral("keyboard-layout-changed")); },
        [this](const os::KeyChord& chord, const os::GrabOutcome& outcome) { answered(chord, outcome); },
    });
}

std::optional<GlobalShortcuts::Failure> GlobalShortcuts::registerAccelerator(const QString& accelerator,
                                                                           const QString& name) {
    // Asked before parsing, so in a session without grabs even an unparsable accelerator is
    // answered with "unavailable".
    if (!grabber_.available()) return failureOf(os::GrabFailure::Unavailable, accelerator);
    const auto parsed = parseAccelerator(accelerator);
    if (const auto* error = std::get_if<QString>(&parsed)) return Failure{QStringLiteral("unparsable"), *error};
    const os::KeyChord chord = std::get<os::KeyChord>(parsed);
    // A second spelling of a held chord succeeds without another grab. The first spelling and its
    // name stay in force, and events carry that first spelling.
    if (std::ranges::any_of(registrations_, [&](const Registration& r) { return r.chord == chord; })) {
        return std::nullopt;
    }
    if (const auto failure = grabber_.grab(chord, name.toStdString())) return failureOf(*failure, accelerator);
    // Recorded only after the grab succeeded, so a refused accelerator leaves nothing behind to
    // release.
    registrations_.push_back({accelerator, chord});
    return std::nullopt;
}

void GlobalShortcuts::unregisterAccelerator(const QString& accelerator) {
    const auto parsed = parseAccelerator(accelerator);
    const auto* chord = std::get_if<os::KeyChord>(&parsed);
    // Text that does not parse can never have been registered, so there is nothing to let go.
    if (!chord) return;
    const auto found = std::ranges::find_if(registrations_, [&](const Registration& r) { return r.chord == *chord; });
    if (found == registrations_.end()) return;
    // Released before the erase, which invalidates the iterator the chord is read through.
    grabber_.release(found->chord);
    registrations_.erase(found);
}

void GlobalShortcuts::unregisterAll() {
    for (const Registration& registration : registrations_) grabber_.release(registration.chord);
    registrations_.clear();
}

bool GlobalShortcuts::isRegistered(const QString& accelerator) const {
    const auto parsed = parseAccelerator(accelerator);
    const auto* chord = std::get_if<os::KeyChord>(&parsed);
    return chord && std::ranges::any_of(registrations_, [&](const Registration& r) { return r.chord == *chord; });
}

QByteArray GlobalShortcuts::layoutKeysJson() const {
    QJsonArray keys;
    for (const os::LayoutKey& key : grabber_.layoutKeys()) {
        QJsonArray symbols;
        for (const std::string& symbol : key.symbols) symbols.append(QString::fromStdString(symbol));
        keys.append(QJsonObject{{"name", QString::fromStdString(key.name)}, {"symbols", symbols}});
    }
    return QJsonDocument(keys).toJson(QJsonDocument::Compact);
}

QByteArray GlobalShortcuts::outcomesJson() const {
    QJsonArray answers;
    for (const Registration& registration : registrations_) {
        const auto found = std::ranges::find_if(outcomes_, [&](const auto& o) { return o.first == registration.chord; });
        // A registration without an answer is left out, so a null `failure` in the list means the
        // desktop did answer and did not refuse.
        if (found == outcomes_.end()) continue;
        const os::GrabOutcome& outcome = found->second;
        const QJsonValue failure = outcome.failure ? QJsonValue(failureOf(*outcome.failure, registration.accelerator).reason)
                                                   : QJsonValue(QJsonValue::Null);
        const QJsonValue keys = outcome.keys.empty() ? QJsonValue(QJsonValue::Null) : QJsonValue(QString::fromStdString(outcome.keys));
        answers.append(QJsonObject{{"accelerator", registration.accelerator}, {"failure", failure}, {"keys", keys}});
    }
    return QJsonDocument(answers).toJson(QJsonDocument::Compact);
}

// Keeps one answer for each chord, registered or not. A repeated equal answer is dropped without
// an event; a new or changed one replaces the old and tells the pages, which fetch the list
// themselves as the event carries no data.
void GlobalShortcuts::answered(const os::KeyChord& chord, const os::GrabOutcome& outcome) {
    const auto found = std::ranges::find_if(outcomes_, [&](const auto& o) { return o.first == chord; });
    if (found != outcomes_.end()) {
        if (found->second == outcome) return;
        found->second = outcome;
    } else {
        outcomes_.emplace_back(chord, outcome);
    }
    events_.broadcast(QStringLiteral("shortcut-outcomes"));
}

void GlobalShortcuts::registerCommands(bridge::CommandBridge& bridge) {
    using bridge::CheckedArgs;
    using bridge::Outcome;
    bridge.handle("register_shortcut", [this](const CheckedArgs& args) {
        if (const auto failure = registerAccelerator(args.value("accelerator").toString(), args.value("name").toString())) {
            return Outcome::failure(failure->text, failure->reason);
        }
        return Outcome::null();
    });
    bridge.handle("unregister_shortcut", [this](const CheckedArgs& args) {
        unregisterAccelerator(args.value("accelerator").toString());
        return Outcome::null();
    });
    bridge.handle("unregister_all_shortcuts", [this](const CheckedArgs&) {
        unregisterAll();
        return Outcome::null();
    });
    bridge.handle("is_shortcut_registered", [this](const CheckedArgs& args) {
        return Outcome::result(isRegistered(args.value("accelerator").toString()) ? "true" : "false");
    });
    bridge.handle("keyboard_layout_keys", [this](const CheckedArgs&) { return Outcome::result(layoutKeysJson()); });
    bridge.handle("get_shortcut_outcomes", [this](const CheckedArgs&) { return Outcome::result(outcomesJson()); });
}

// Passes on changes of state only: the calls pressed, pressed, released give one "Pressed" and one
// "Released". A registration starts as not down, so a release with no press before it gives
// nothing, and neither does a chord that is no longer registered.
void GlobalShortcuts::deliver(const os::KeyChord& chord, bool pressed) {
    const auto found = std::ranges::find_if(registrations_, [&](const Registration& r) { return r.chord == chord; });
    if (found == registrations_.end() || found->down == pressed) return;
    found->down = pressed;
    // Built before the broadcast, since a directly connected receiver runs inside it and may
    // change the registrations, leaving `found` invalid.
    const QJsonObject payload{{"accelerator", found->accelerator},
                              {"state", pressed ? QStringLiteral("Pressed") : QStringLiteral("Released")}};
    events_.broadcast(QStringLiteral("global-shortcut"), QJsonDocument(payload).toJson(QJsonDocument::Compact));
}

}  // namespace parlex::shell
