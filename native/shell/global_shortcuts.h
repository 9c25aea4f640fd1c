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

    // register_shortcut {accelerator, name?} (a refusal's code is its reason), unregister_shortcut,
    // unregister_all_shortcuts, is_shortcut_registered and keyboard_layout_keys.
    void registerCommands(bridge::CommandBridge& bridge);

private:
    struct Registration {
        QString accelerator;
        os::KeyChord chord;
        bool down = false;
    };

    void deliver(const os::KeyChord& chord, bool pressed);

    os::ShortcutGrabber& grabber_;
    EventHub& events_;
    std::vector<Registration> registrations_;
};

}  // namespace parlex::shell
