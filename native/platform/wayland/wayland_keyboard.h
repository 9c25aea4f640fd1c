#pragma once

#include "platform/keyboard.h"
#include "platform/linux/remote_desktop_portal.h"
#include "platform/x11/x11_keyboard.h"

namespace parlex::os {

class WaylandDesktop;

// Synthetic keys on a Wayland session: through the desktop portal's remote control, with the
// user's consent, to Wayland applications; through XTest to an X11 client in front, which needs no
// consent. Whether the user still holds keys is known only while an X11 client is in front.
class WaylandKeyboard : public Keyboard {
public:
    explicit WaylandKeyboard(WaylandDesktop& desktop);

    bool permitted() override;
    Modifier heldModifiers() override;
    bool sendChord(const Chord& chord) override;
    void typeText(const std::string& text) override;

private:
    WaylandDesktop& desktop_;
    X11Keyboard x11_;
    RemoteDesktopPortal portal_;
};

}  // namespace parlex::os
