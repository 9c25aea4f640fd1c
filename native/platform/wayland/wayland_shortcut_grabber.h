#pragma once

#include "platform/shortcut_grabber.h"
#include "platform/x11/x11_shortcut_grabber.h"

namespace parlex::os {

// Shortcuts on a Wayland desktop that lets no program take keys system-wide (GNOME before its
// global-shortcut portal, Sway): nothing is grabbed, and the desktop's own keyboard settings run
// Parlex's command line instead (`parlex --toggle-dictation`, or on Sway `--dictation-press` and
// `--dictation-release`). The keys of the layout, for the shortcut recorder, come from
// Xwayland, which follows the session's layout.
class WaylandShortcutGrabber : public ShortcutGrabber {
public:
    void setListener(Listener listener) override { layout_.setListener(std::move(listener)); }
    bool available() override { return false; }
    std::optional<GrabFailure> grab(const KeyChord&) override { return GrabFailure::Unavailable; }
    void release(const KeyChord&) override {}
    std::vector<LayoutKey> layoutKeys() override { return layout_.layoutKeys(); }

private:
    X11ShortcutGrabber layout_;
};

}  // namespace parlex::os
