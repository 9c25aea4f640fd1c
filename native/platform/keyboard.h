#pragma once

#include <string>

#include "platform/keys.h"

namespace parlex::os {

// The keys that chords are made of.
enum class ChordKey { V, C, Insert, Right };

struct Chord {
    Modifier modifiers;
    ChordKey key;

    bool operator==(const Chord&) const = default;
};

class Keyboard {
public:
    virtual ~Keyboard() = default;

    // Whether synthetic keys may reach other applications. Where the desktop lets a program send keys
    // only with the user's consent, the first call asks for it, and the answer holds from then on.
    virtual bool permitted() = 0;
    // Modifiers the user physically holds right now; none where the desktop does not tell.
    virtual Modifier heldModifiers() = 0;
    // Sends the chord to the focused window once the user has let go of every other key: while the
    // key of a global shortcut is down, the keyboard belongs to the program that grabbed it and a
    // chord would never reach the focused window. False, with nothing sent, when a key is still
    // held after a bounded wait. Modifiers still held by the user that are not part of the chord are
    // released for the chord so they do not combine with it.
    virtual bool sendChord(const Chord& chord) = 0;
    // Types `text` (UTF-8, any script) as synthetic key input into the focused window.
    virtual void typeText(const std::string& text) = 0;
};

}  // namespace parlex::os
