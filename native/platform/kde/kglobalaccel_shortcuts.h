#pragma once

#include <QDBusConnection>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "platform/linux/global_shortcut_service.h"

class QDBusMessage;

namespace parlex::os {

// Shortcuts taken through KDE's global shortcuts service (org.kde.kglobalaccel, which KWin hosts),
// which tells of each press and release. Parlex's chords are the actions of one component,
// "parlex", each with its name as the one KDE's settings list and an id that stays the same for
// the same chord from one run to the next. KDE's settings have the last word on the keys: where the
// user gave an action other keys there, those are the ones in effect, and a press of them counts as
// the chord's. A chord that another program holds is not taken. When Parlex quits, its actions go
// inactive, so that their keys reach the applications again. Signals count only from the service's
// own connection. Used from the GUI thread.
class KGlobalAccelShortcuts : public QObject, public GlobalShortcutService {
    Q_OBJECT

public:
    // The service on the session bus, or nullptr where it is not running.
    static std::unique_ptr<KGlobalAccelShortcuts> open();
    ~KGlobalAccelShortcuts() override;

    // `key` is told of every press (true) and release of a bound chord, a key held down giving one
    // press however often it repeats; `outcome` of the keys in effect for a chord once it is bound,
    // and again whenever they change in KDE's settings (Refused when none are left).
    void setListener(std::function<void(const KeyChord& chord, bool pressed)> key,
                     std::function<void(const KeyChord& chord, const GrabOutcome& outcome)> outcome) override {
        key_ = std::move(key);
        outcome_ = std::move(outcome);
    }
    // Binds `chord`, called `name` (its id where it has none); nullopt once it is ours.
    std::optional<GrabFailure> bind(const KeyChord& chord, const std::string& name) override;
    void unbind(const KeyChord& chord) override;

private slots:
    void onPressed(const QDBusMessage& message);
    void onReleased(const QDBusMessage& message);
    void onKeysChanged(const QDBusMessage& message);

private:
    struct Binding {
        KeyChord chord;
        QString id;
        bool held = false;
    };

    KGlobalAccelShortcuts(QDBusConnection bus, QString service);
    QStringList actionOf(const Binding& binding, const QString& name) const;
    void deliver(const QDBusMessage& message, bool pressed);
    void tellKeys(const KeyChord& chord, const QList<QKeySequence>& keys);

    QDBusConnection bus_;
    // The service's unique name on the bus: the only sender whose signals count.
    QString service_;
    QString componentPath_;
    std::function<void(const KeyChord&, bool)> key_;
    std::function<void(const KeyChord&, const GrabOutcome&)> outcome_;
    std::vector<Binding> bound_;
};

}  // namespace parlex::os
