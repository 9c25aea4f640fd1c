/*
 * Passes chords to the desktop's service and takes layout news from `layout_`; with no service,
 * `grab` reports `Unavailable` and `release` does nothing.
 */
#include "wayland_shortcut_grabber.h"

namespace parlex::os {

WaylandShortcutGrabber::WaylandShortcutGrabber(std::unique_ptr<GlobalShortcutService> service)
    : service_(std::move(service)) {}

void WaylandShortcutGrabber::setListener(Listener listener) {
    // Without a service the key and outcome callbacks are dropped, while the layout callback is
    // still set below.
    if (service_) service_->setListener(listener.key, listener.outcome);
    // Only the layout's changes come from Xwayland: no chord is grabbed there.
    layout_.setListener({nullptr, std::move(listener.layoutChanged), nullptr});
}

std::optional<GrabFailure> WaylandShortcutGrabber::grab(const KeyChord& chord, const std::string& name) {
    if (!service_) return GrabFailure::Unavailable;
    return service_->bind(chord, name);
}

void WaylandShortcutGrabber::release(const KeyChord& chord) {
    if (service_) service_->unbind(chord);
}

}  // namespace parlex::os
