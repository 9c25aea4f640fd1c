/*
 * Each call asks the desktop afresh whether an X11 client is in front: if so, the X11 keyboard
 * serves it; otherwise the portal does, except that held modifiers are then reported as none
 * without asking the portal.
 */
#include "wayland_keyboard.h"

#include "platform/linux/remote_desktop_keys.h"
#include "wayland_desktop.h"

namespace parlex::os {

WaylandKeyboard::WaylandKeyboard(WaylandDesktop& desktop) : desktop_(desktop) {}

bool WaylandKeyboard::permitted() { return desktop_.x11ClientInFront() || portal_.permitted(); }

Modifier WaylandKeyboard::heldModifiers() {
    return desktop_.x11ClientInFront() ? x11_.heldModifiers() : Modifier::None;
}

bool WaylandKeyboard::sendChord(const Chord& chord) {
    if (desktop_.x11ClientInFront()) return x11_.sendChord(chord);
    return portal_.send(strokesOf(chord));
}

void WaylandKeyboard::typeText(const std::string& text) {
    if (desktop_.x11ClientInFront()) {
        x11_.typeText(text);
    } else {
        portal_.send(strokesOf(text));
    }
}

}  // namespace parlex::os
