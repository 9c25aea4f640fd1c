#pragma once

#include "platform/keyboard.h"

struct _XDisplay;

namespace parlex::os {

// Synthetic key input through XTest, on an X connection of its own that only the calling thread
// uses. Without a display or XTest the object is inert.
class X11Keyboard : public Keyboard {
public:
    X11Keyboard();
    ~X11Keyboard() override;
    X11Keyboard(const X11Keyboard&) = delete;
    X11Keyboard& operator=(const X11Keyboard&) = delete;

    bool connected() const;

    // Any X11 client may send keys to the others.
    bool permitted() override { return true; }
    Modifier heldModifiers() override;
    // Gives the user up to 1.5 s to let go of every key that is no modifier (nothing is sent when
    // one is still down), then up to 300 ms to let go of held modifiers outside the chord, releases
    // those still down, and sends the chord.
    bool sendChord(const Chord& chord) override;
    // Characters that no key of the active layout types, alone or with Shift, are typed by mapping
    // them for a moment onto key codes that carry nothing; the mapping is put back afterwards.
    // Newlines are Return. The user's held modifiers are let go as for a chord, and a CapsLock that
    // is on is switched off while typing.
    void typeText(const std::string& text) override;

private:
    _XDisplay* display_ = nullptr;
};

}  // namespace parlex::os
