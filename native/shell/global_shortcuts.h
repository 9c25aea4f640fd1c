#pragma once

#include <QAbstractNativeEventFilter>
#include <xcb/xcb.h>
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <optional>
#include <vector>

#include "bridge/command_bridge.h"
#include "shell/accelerator.h"
#include "shell/keyboard_map.h"

namespace parlex::shell {

class EventHub;

// System-wide shortcuts on X11: each accelerator is grabbed on the root window (with the lock
// modifier variants) and every press and release goes to the pages as the `global-shortcut` event
// `{accelerator, state: "Pressed" | "Released"}`. A held key gives one press and one release.
//
// An accelerator names its key by the character the key types; the grab takes the key that types
// it on the current keyboard layout. When the layout changes, the pages get the
// `keyboard-layout-changed` event and register their shortcuts again, on the new layout's keys.
class GlobalShortcuts : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit GlobalShortcuts(EventHub& events, QObject* parent = nullptr);
    ~GlobalShortcuts() override;

    // Whether this session lets a program grab keys system-wide (an X11 display).
    static bool available();

    // Why a registration failed: `reason` is one of "unavailable" (no X11 session), "unparsable",
    // "noKey" (no key of the current layout types it), "taken" (another program holds it) and
    // "failed"; `text` says it in words for the console.
    struct Failure {
        QString reason;
        QString text;
    };

    std::optional<Failure> registerAccelerator(const QString& accelerator);
    // Lets go of one accelerator; nothing happens when it is not held.
    void unregisterAccelerator(const QString& accelerator);
    void unregisterAll();
    bool isRegistered(const QString& accelerator) const;

    // The page-facing operations: register {accelerator}, unregister {accelerator}, unregisterAll,
    // isRegistered {accelerator},
    // and layoutKeys, the keys of the current layout that type characters ([{name, symbols}]).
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
    bool isLayoutChange(const xcb_generic_event_t* event) const;
    const KeyboardMap& keyboardMap();

    EventHub& events_;
    std::vector<Grab> grabs_;
    // Read from the server when first needed after each layout change.
    std::optional<KeyboardMap> keyboardMap_;
    std::uint8_t xkbFirstEvent_ = 0;
    // A layout change arrives as a burst of events; the pages hear of it once.
    QTimer layoutSettled_;
};

}  // namespace parlex::shell
