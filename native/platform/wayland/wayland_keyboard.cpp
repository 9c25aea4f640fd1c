/*
 * Routes each call to the X11 or the Wayland keyboard, asking `x11ClientInFront_` anew every time,
 * so the choice follows the foreground window between calls.
 */
#include "wayland_keyboard.h"

namespace parlex::os {

WaylandKeyboard::WaylandKeyboard(std::function<bool()> x11ClientInFront, std::unique_ptr<Keyboard> wayland)
    : x11ClientInFront_(std::move(x11ClientInFront)), wayland_(std::move(wayland)) {}

// An X11 client in front settles this without asking `wayland_`, which must otherwise not be null.
bool WaylandKeyboard::permitted() { return x11ClientInFront_() || wayland_->permitted(); }

Modifier WaylandKeyboard::heldModifiers() {
    return x11ClientInFront_() ? x11_.heldModifiers() : wayland_->heldModifiers();
}

bool WaylandKeyboard::sendChord(const Chord& chord) {
    return x11ClientInFront_() ? x11_.sendChord(chord) : wayland_->sendChord(chord);
}

void WaylandKeyboard::typeText(const std::string& text) {
    if (x11ClientInFront_()) {
        x11_.typeText(text);
    } else {
        wayland_->typeText(text);
    }
}

}  // namespace parlex::os
