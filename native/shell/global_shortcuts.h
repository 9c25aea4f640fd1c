#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <optional>
#include <vector>

#include "bridge/command_bridge.h"
#include "platform/shortcut_grabber.h"

namespace parlex::shell {

class EventHub;

// System-wide shortcuts for the pages: each accelerator is taken through the platform's shortcut
// grabber and every press and release goes to the pages as the `global-shortcut` event
// `{accelerator, state: "Pressed" | "Released"}`. A held key gives one press and one release.
//
// An accelerator names its key by the character the key types; the grab takes the key that types
// it on the current keyboard layout. When the layout changes, the pages get the
// `keyboard-layout-changed` event and register their shortcuts again, on the new layout's keys.
//
// Where the desktop answers for a shortcut after it was registered (the desktop portal, KDE's global
// shortcuts), its answer is kept for the chord, bound on which keys or refused, and the pages get the
// `shortcut-outcomes` event: `get_shortcut_outcomes` then gives the answers for the accelerators
// registered now. An answer stays with its chord over the pages' letting go of their shortcuts and
// taking them again, which the desktop is not asked about anew.
class GlobalShortcuts {
public:
    GlobalShortcuts(os::ShortcutGrabber& grabber, EventHub& events);

    // Why a registration failed: `reason` is one of "unavailable" (this session lets no program
    // take keys), "unparsable", "noKey" (no key of the current layout types it), "taken" (another
    // program holds it) and "failed"; `text` says it in words for the console.
    struct Failure {
        QString reason;
        QString text;
    };

    // Takes `accelerator`; `name` says what it does, for desktops that list applications' shortcuts.
    std::optional<Failure> registerAccelerator(const QString& accelerator, const QString& name);
    void unregisterAccelerator(const QString& accelerator);
    void unregisterAll();
    bool isRegistered(const QString& accelerator) const;
    // The keys of the current layout that type characters, as JSON: [{name, symbols}].
    QByteArray layoutKeysJson() const;
    // The desktop's answers for the registered accelerators, as JSON: [{accelerator, failure, keys}],
    // `failure` a refusal's reason or null, `keys` the desktop's words for the keys it bound or null.
    QByteArray outcomesJson() const;

    // register_shortcut {accelerator, name?} (a refusal's code is its reason), unregister_shortcut,
    // unregister_all_shortcuts, is_shortcut_registered, keyboard_layout_keys and get_shortcut_outcomes.
    void registerCommands(bridge::CommandBridge& bridge);

private:
    struct Registration {
        QString accelerator;
        os::KeyChord chord;
        bool down = false;
    };

    void deliver(const os::KeyChord& chord, bool pressed);
    void answered(const os::KeyChord& chord, const os::GrabOutcome& outcome);

    os::ShortcutGrabber& grabber_;
    EventHub& events_;
    std::vector<Registration> registrations_;
    // The desktop's last answer for each chord it answered for.
    std::vector<std::pair<os::KeyChord, os::GrabOutcome>> outcomes_;
};

}  // namespace parlex::shell
