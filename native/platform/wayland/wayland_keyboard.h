#pragma once

#include <functional>
#include <memory>

#include "platform/keyboard.h"
#include "platform/x11/x11_keyboard.h"

namespace parlex::os {

// Synthetic keys on a Wayland session: through XTest to an X11 client in front, which reaches it
// through the X11 compatibility layer; to Wayland applications through the desktop's own way (the
// portal's remote control, or the compositor's protocol for it). Whether the user still holds keys
// is known only while an X11 client is in front.
class WaylandKeyboard : public Keyboard {
public:
    // `x11ClientInFront`: whether the foreground window is an X11 client's; `wayland`: the keys
    // that reach Wayland applications.
    WaylandKeyboard(std::function<bool()> x11ClientInFront, std::unique_ptr<Keyboard> wayland);

    bool permitted() override;
    Modifier heldModifiers() override;
    bool sendChord(const Chord& chord) override;
    void typeText(const std::string& text) override;

private:
    std::function<bool()> x11ClientInFront_;
    X11Keyboard x11_;
    std::unique_ptr<Keyboard> wayland_;
};

}  // namespace parlex::os
