/*
 * Listens for property changes on the X11 root windows and emits activeWindowChanged when
 * _NET_ACTIVE_WINDOW names a window. The constructor looks up the atom, selects the root events
 * and installs the object as a native event filter; if the connection or the atom is missing it
 * stays inert. For a matching event the filter reads the property afresh and asks for the input
 * focus, each a round trip to the server. It never consumes an event.
 */
#include "windows/active_window_watch.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace parlex::windows {

namespace {

// Null when the application runs on a platform other than X11, such as Wayland.
xcb_connection_t* xcbConnection() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

bool isRoot(xcb_connection_t* c, xcb_window_t window) {
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(c)); it.rem; xcb_screen_next(&it)) {
        if (it.data->root == window) return true;
    }
    return false;
}

// Adds property changes to what this connection hears of every root window, keeping the rest.
void listenToRootProperties(xcb_connection_t* c) {
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(c)); it.rem; xcb_screen_next(&it)) {
        const xcb_window_t root = it.data->root;
        // The change request replaces the whole event mask, so the present one is read first.
        // Writing the property bit alone would drop the root events that the toolkit selected on
        // this same connection.
        xcb_get_window_attributes_reply_t* attributes =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, root), nullptr);
        const uint32_t mask = (attributes ? attributes->your_event_mask : 0) | XCB_EVENT_MASK_PROPERTY_CHANGE;
        free(attributes);
        xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    }
    xcb_flush(c);
}

std::uint32_t activeWindowAtom(xcb_connection_t* c) {
    static const char name[] = "_NET_ACTIVE_WINDOW";
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr);
    const std::uint32_t atom = reply ? reply->atom : XCB_ATOM_NONE;
    free(reply);
    return atom;
}

xcb_window_t activeWindow(xcb_connection_t* c, xcb_window_t root, xcb_atom_t atom) {
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, root, atom, XCB_ATOM_WINDOW, 0, 1), nullptr);
    xcb_window_t window = XCB_WINDOW_NONE;
    // A property that is absent or of another type comes back with no value, which leaves the
    // window as none.
    if (reply && xcb_get_property_value_length(reply) == sizeof window) {
        std::memcpy(&window, xcb_get_property_value(reply), sizeof window);
    }
    free(reply);
    return window;
}

xcb_window_t inputFocus(xcb_connection_t* c) {
    xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    const xcb_window_t focus = reply ? reply->focus : XCB_WINDOW_NONE;
    free(reply);
    return focus;
}

}  // namespace

ActiveWindowWatch::ActiveWindowWatch(QObject* parent) : QObject(parent) {
    xcb_connection_t* c = xcbConnection();
    if (!c) return;
    activeAtom_ = activeWindowAtom(c);
    if (activeAtom_ == XCB_ATOM_NONE) return;
    listenToRootProperties(c);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

ActiveWindowWatch::~ActiveWindowWatch() {
    // A set atom means the constructor got as far as installing the filter, so it tells whether
    // there is one to remove.
    if (activeAtom_ != XCB_ATOM_NONE) QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool ActiveWindowWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    // The top bit marks events sent by a client through SendEvent; it is masked off to get the
    // event type.
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
    auto* change = reinterpret_cast<xcb_property_notify_event_t*>(event);
    if (change->atom != activeAtom_) return false;
    xcb_connection_t* c = xcbConnection();
    if (!c || !isRoot(c, change->window)) return false;
    const xcb_window_t active = activeWindow(c, change->window, activeAtom_);
    if (active != XCB_WINDOW_NONE) emit activeWindowChanged(active, inputFocus(c));
    return false;
}

}  // namespace parlex::windows
