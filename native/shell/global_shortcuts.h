#pragma once

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QObject>
#include <QString>
#include <vector>

#include "bridge/command_bridge.h"
#include "shell/accelerator.h"

namespace parlex::shell {

class EventHub;

// System-wide shortcuts on X11: each accelerator is grabbed on the root window (with the lock
// modifier variants) and every press and release goes to the pages as the `global-shortcut` event
// `{accelerator, state: "Pressed" | "Released"}`. A held key gives one press and one release.
class GlobalShortcuts : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit GlobalShortcuts(EventHub& events, QObject* parent = nullptr);
    ~GlobalShortcuts() override;

    // Whether this session lets a program grab keys system-wide (an X11 display).
    static bool available();

    bridge::Outcome registerAccelerator(const QString& accelerator);
    void unregisterAll();
    bool isRegistered(const QString& accelerator) const;

    // The page-facing operations: register {accelerator}, unregisterAll, isRegistered {accelerator}.
    QByteArray run(const QString& op, const QByteArray& argsJson);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    struct Grab {
        QString accelerator;
        KeyCombination combination;
        std::uint8_t keycode;
        bool down = false;
    };

    void ungrab(const Grab& grab);
    void deliver(Grab& grab, bool pressed);

    EventHub& events_;
    std::vector<Grab> grabs_;
};

}  // namespace parlex::shell
