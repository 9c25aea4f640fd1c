#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariantMap>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "global_shortcut_service.h"
#include "platform/keys.h"
#include "platform/shortcut_grabber.h"

class QDBusMessage;

namespace parlex::os {

// Shortcuts taken through the desktop portal's global shortcuts (org.freedesktop.portal.GlobalShortcuts),
// which tells of each press and release of a bound shortcut. Parlex's chords are bound together in
// one portal session, each with its name as the description the desktop shows, its chord as the
// preferred trigger and an id that stays the same for the same chord, from one run to the next; the
// desktop has the last word on the keys (it may ask the user, who may choose others), and a press
// of whatever keys it bound counts as the chord's. Its answer for each chord, bound on which keys or
// refused, is told when it comes.
// Changes made in a burst (the pages let go of every shortcut and take them again) are bound at once
// when they settle, in a new session. Signals count only from the portal's own connection.
// Used from the GUI thread; nothing waits for the desktop's answers.
class PortalGlobalShortcuts : public QObject, public GlobalShortcutService {
    Q_OBJECT

public:
    // The portal's global shortcuts on the session bus, or nullptr when its portal offers none.
    // Asks the portal once, waiting for its answer.
    static std::unique_ptr<PortalGlobalShortcuts> open();
    ~PortalGlobalShortcuts() override;

    // `key` is told of every press (true) and release of a bound chord; `outcome` of the desktop's
    // answer for each chord it was asked to bind: the keys it bound (its trigger description), or
    // Refused for a request it declined or a chord its answer leaves out, Failed where it made no
    // session.
    void setListener(std::function<void(const KeyChord& chord, bool pressed)> key,
                     std::function<void(const KeyChord& chord, const GrabOutcome& outcome)> outcome) override {
        key_ = std::move(key);
        outcome_ = std::move(outcome);
    }
    // Binds `chord`, called `name`, with the others (nullopt), or says why it cannot be: NoKey for
    // a key the portal's syntax cannot name, Unavailable for a chord without a name. The desktop
    // lists what is bound among the user's shortcuts, and binding anew replaces the session, where
    // a key held down then would never be heard going up: a key taken for a moment (Escape while
    // the dictation HUD is up) has no name and is not bound.
    std::optional<GrabFailure> bind(const KeyChord& chord, const std::string& name) override;
    void unbind(const KeyChord& chord) override;

private slots:
    void onResponse(const QDBusMessage& message);
    void onActivated(const QDBusMessage& message);
    void onDeactivated(const QDBusMessage& message);

private:
    struct Binding {
        KeyChord chord;
        QString id;
        QString description;
        QString trigger;
        bool operator==(const Binding&) const = default;
    };
    using Answer = std::function<void(unsigned code, const QVariantMap& results)>;

    PortalGlobalShortcuts(QDBusConnection bus, QString portal);
    void bindSettled();
    void createSession();
    void bindShortcuts();
    void closeSession();
    void request(const QString& method, QVariantList arguments, Answer answer);
    void deliver(const QDBusMessage& message, bool pressed);
    void tell(const std::vector<Binding>& asked, unsigned code, const QVariantMap& results);

    QDBusConnection bus_;
    // The portal's unique name on the bus: the only sender whose signals count.
    QString portal_;
    std::function<void(const KeyChord&, bool)> key_;
    std::function<void(const KeyChord&, const GrabOutcome&)> outcome_;
    std::vector<Binding> wanted_;
    // What the current session was last asked to bind.
    std::vector<Binding> bound_;
    QString session_;
    // A session is being made or bound: the next change waits for it.
    bool busy_ = false;
    QTimer settle_;
    // The requests waiting for their Response, by request object path.
    std::map<QString, Answer> pending_;
    unsigned tokens_ = 0;
};

}  // namespace parlex::os
