#pragma once

#include "platform/keyboard.h"
#include "remote_desktop_portal.h"

namespace parlex::os {

// Synthetic keys through the desktop portal's remote control, with the user's consent (asked the
// first time keys are needed). The desktop does not tell which keys the user holds.
class PortalKeyboard : public Keyboard {
public:
    bool permitted() override { return portal_.permitted(); }
    Modifier heldModifiers() override { return Modifier::None; }
    bool sendChord(const Chord& chord) override;
    void typeText(const std::string& text) override;

private:
    RemoteDesktopPortal portal_;
};

}  // namespace parlex::os
