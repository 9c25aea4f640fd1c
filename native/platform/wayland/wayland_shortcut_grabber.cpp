#include "wayland_shortcut_grabber.h"

namespace parlex::os {

WaylandShortcutGrabber::WaylandShortcutGrabber(std::unique_ptr<PortalGlobalShortcuts> portal)
    : portal_(std::move(portal)) {}

void WaylandShortcutGrabber::setListener(Listener listener) {
    if (portal_) portal_->setListener(listener.key, listener.outcome);
    // Only the layout's changes come from Xwayland: no chord is grabbed there.
    layout_.setListener({nullptr, std::move(listener.layoutChanged), nullptr});
}

std::optional<GrabFailure> WaylandShortcutGrabber::grab(const KeyChord& chord, const std::string& name) {
    if (!portal_) return GrabFailure::Unavailable;
    return portal_->bind(chord, name);
}

void WaylandShortcutGrabber::release(const KeyChord& chord) {
    if (portal_) portal_->unbind(chord);
}

}  // namespace parlex::os
