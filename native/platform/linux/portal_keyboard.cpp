/*
 * Turns chords and text into key strokes, which one portal session sends.
 */
#include "portal_keyboard.h"

#include "remote_desktop_keys.h"

namespace parlex::os {

// False may come after some strokes were already sent.
bool PortalKeyboard::sendChord(const Chord& chord) { return portal_.send(strokesOf(chord)); }

void PortalKeyboard::typeText(const std::string& text) { portal_.send(strokesOf(text)); }

}  // namespace parlex::os
