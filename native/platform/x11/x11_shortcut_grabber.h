#pragma once

#include <QAbstractNativeEventFilter>
#include <QTimer>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/shortcut_grabber.h"
#include "x11_keyboard_map.h"

namespace parlex::os {

// Shortcuts on X11: each chord is grabbed on the root window, with the lock modifier variants, on
// the key that types its character on the current layout, through the toolkit's own connection.
// Auto-repeat is made detectable, so a held key gives one press, repeated presses (dropped) and one
// release. A layout change arrives as a burst of events: the listener hears of it once it settles.
class X11ShortcutGrabber : public ShortcutGrabber, public QAbstractNativeEventFilter {
public:
    X11ShortcutGrabber();
    ~X11ShortcutGrabber() override;

    void setListener(Listener listener) override { listener_ = std::move(listener); }
    bool available() override;
    std::optional<GrabFailure> grab(const KeyChord& chord, const std::string& name) override;
    void release(const KeyChord& chord) override;
    std::vector<LayoutKey> layoutKeys() override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    struct Grab {
        KeyChord chord;
        std::uint16_t modifiers;
        std::uint8_t keycode;
        bool down = false;
    };

    void ungrab(const Grab& grab);
    bool isLayoutChange(const void* event) const;
    const KeyboardMap& keyboardMap();

    Listener listener_;
    std::vector<Grab> grabs_;
    // Read from the server when first needed after each layout change.
    std::optional<KeyboardMap> keyboardMap_;
    std::uint8_t xkbFirstEvent_ = 0;
    QTimer layoutSettled_;
};

}  // namespace parlex::os
