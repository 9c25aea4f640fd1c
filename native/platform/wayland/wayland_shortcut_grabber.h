#pragma once

#include <memory>

#include "platform/linux/global_shortcut_service.h"
#include "platform/shortcut_grabber.h"
#include "platform/x11/x11_shortcut_grabber.h"

namespace parlex::os {

// Shortcuts on a Wayland desktop. Where the desktop has a service for them (the desktop portal's
// global shortcuts on GNOME 48 and later, KDE Plasma 6, Hyprland; KDE's own global shortcuts), the
// chords are bound through it, with their presses and releases.
// Elsewhere (GNOME before that portal, Sway) nothing is grabbed, and the desktop's own keyboard
// settings run Parlex's command line instead (`parlex --toggle-dictation`, or on Sway
// `--dictation-press` and `--dictation-release`). The keys of the layout, for the shortcut
// recorder, come from Xwayland, which follows the session's layout.
class WaylandShortcutGrabber : public ShortcutGrabber {
public:
    // `service`: the desktop's service for shortcuts, or nullptr where it offers none.
    explicit WaylandShortcutGrabber(std::unique_ptr<GlobalShortcutService> service);

    void setListener(Listener listener) override;
    bool available() override { return service_ != nullptr; }
    std::optional<GrabFailure> grab(const KeyChord& chord, const std::string& name) override;
    void release(const KeyChord& chord) override;
    std::vector<LayoutKey> layoutKeys() override { return layout_.layoutKeys(); }

private:
    X11ShortcutGrabber layout_;
    std::unique_ptr<GlobalShortcutService> service_;
};

}  // namespace parlex::os
