#pragma once

#include "platform/keyboard.h"

namespace parlex::os {

// Synthetic key input through SendInput: chords by virtual key, text as Unicode key events. The
// keys the user holds are read from the system's asynchronous key state.
class WindowsKeyboard : public Keyboard {
public:
    // Windows lets any program of the user's session send keys to the others at its own level.
    bool permitted() override { return true; }
    Modifier heldModifiers() override;
    // Gives the user up to 1.5 s to let go of every key that is no modifier (nothing is sent when
    // one is still down), then up to 300 ms to let go of held modifiers outside the chord, releases
    // those still down, and sends the chord in one go. False also when the system refused the input.
    bool sendChord(const Chord& chord) override;
    // The user's held modifiers are let go as for a chord first.
    void typeText(const std::string& text) override;
};

}  // namespace parlex::os
