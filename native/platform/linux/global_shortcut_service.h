#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/keys.h"
#include "platform/shortcut_grabber.h"

namespace parlex::os {

// A desktop's own service for shortcuts that every application's keys pass through (the desktop
// portal's global shortcuts, KDE's global shortcuts), which tells of each press and release of
// the chords bound to it. Used from the GUI thread; the listener is called there.
class GlobalShortcutService {
public:
    virtual ~GlobalShortcutService() = default;

    // `key` is told of every press (true) and release of a bound chord; `outcome` of what the
    // desktop made of a chord it was asked to bind, where it answers later or changes its mind (the
    // keys it bound, which the user may have chosen, or why it did not bind it).
    virtual void setListener(std::function<void(const KeyChord& chord, bool pressed)> key,
                             std::function<void(const KeyChord& chord, const GrabOutcome& outcome)> outcome) = 0;
    // Binds `chord`, called `name` in the user's language; nullopt once asked for (also when it
    // already was), else why it cannot be.
    virtual std::optional<GrabFailure> bind(const KeyChord& chord, const std::string& name) = 0;
    virtual void unbind(const KeyChord& chord) = 0;
};

}  // namespace parlex::os
