#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/keys.h"

namespace parlex::os {

// A key of the current keyboard layout that types characters, as the shortcut recorder names it:
// `name` is the shortcut's key token for it (a digit the key carries, else its plain character in
// upper case), `symbols` the characters of its plain and shifted levels in the first two groups
// (UTF-8, empty where a level types nothing).
struct LayoutKey {
    std::string name;
    std::vector<std::string> symbols;
};

// Why a chord could not be taken.
enum class GrabFailure {
    Unavailable,  // this session lets no program take keys system-wide
    NoKey,        // no key of the current layout types the chord's key
    Taken,        // another program holds the chord
    Refused,      // the desktop, or the user in its dialog, declined to bind it
    Failed,       // the desktop refused for another reason
};

// What the desktop made of a chord `grab` took, where it answers after `grab` has returned.
struct GrabOutcome {
    // Why the desktop did not bind the chord; nullopt once it did.
    std::optional<GrabFailure> failure;
    // The keys the desktop bound to it, in the desktop's own words for the user ("Ctrl+Shift+Space"),
    // which may differ from the chord's: the user may choose others. Empty where it does not say.
    std::string keys;
    bool operator==(const GrabOutcome&) const = default;
};

// Shortcuts taken from every application: their presses and releases come here instead of going to
// the focused window. Used from the GUI thread; the listener is called there.
class ShortcutGrabber {
public:
    struct Listener {
        // A grabbed chord went down (`pressed`) or up. A held key gives one press and one release.
        std::function<void(const KeyChord& chord, bool pressed)> key;
        // The keys now type other characters: chords taken before were taken on the old layout's keys.
        std::function<void()> layoutChanged;
        // Where the desktop answers for a chord after `grab` returned (the desktop portal, KDE's
        // global shortcuts): its answer, and a new one each time it binds the chord anew. A grabber
        // whose `grab` has the last word never calls it.
        std::function<void(const KeyChord& chord, const GrabOutcome& outcome)> outcome;
    };

    virtual ~ShortcutGrabber() = default;

    virtual void setListener(Listener listener) = 0;
    // Whether this session lets a program take keys system-wide.
    virtual bool available() = 0;
    // Takes `chord`; nullopt once it is ours (also when it already was). `name` says what it does,
    // in the user's language: a desktop that lists the applications' shortcuts shows it.
    virtual std::optional<GrabFailure> grab(const KeyChord& chord, const std::string& name) = 0;
    virtual void release(const KeyChord& chord) = 0;
    // The keys of the current layout that type characters.
    virtual std::vector<LayoutKey> layoutKeys() = 0;
};

}  // namespace parlex::os
