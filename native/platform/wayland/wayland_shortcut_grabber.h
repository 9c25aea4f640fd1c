#pragma once

#include <memory>

#include "platform/linux/portal_global_shortcuts.h"
#include "platform/shortcut_grabber.h"
#include "platform/x11/x11_shortcut_grabber.h"

namespace parlex::os {

// Shortcuts on a Wayland desktop. Where the desktop portal offers global shortcuts (GNOME 48 and
// later, KDE Plasma 6, Hyprland), the chords are bound through it, with their presses and releases.
// Elsewhere (GNOME before that portal, Sway) nothing is grabbed, and the desktop's own keyboard
// settings run Parlex's command line instead (`parlex --toggle-dictation`, or on Sway
// `--dictation-press` and `--dictation-release`). The keys of the layout, for the shortcut
// recorder, come from Xwayland, which follows the session's layout.
class WaylandShortcutGrabber : public ShortcutGrabber {
public:
    // `portal`: the portal's global shortcuts, or nullptr where the desktop offers none.
    explicit WaylandShortcutGrabber(std::unique_ptr<PortalGlobalShortcuts> portal);

    void setListener(Listener listener) override;
    bool available() override { return portal_ != nullptr; }
    std::optional<GrabFailure> grab(const KeyChord& chord, const std::string& name) override;
    void release(const KeyChord& chord) override;
    std::vector<LayoutKey> layoutKeys() override { return layout_.layoutKeys(); }

private:
    X11ShortcutGrabber layout_;
    std::unique_ptr<PortalGlobalShortcuts> portal_;
};

}  // namespace parlex::os
