/*
 * Talks to the X server over the toolkit's own connection, to put a window on one or all
 * workspaces and to report changes of the active window. Helpers that ask the server wait for the
 * reply and free it; a failed one becomes a none value or an empty optional. followActiveWindow
 * stores the callback, looks up the atom and installs the event filter, after which
 * nativeEventFilter turns property changes on a root window into callbacks. A non-zero activeAtom_
 * marks the filter as installed.
 */
#include "x11_window_system.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <xcb/xcb.h>

namespace parlex::os {

namespace {

// Null without an application object or when the toolkit does not run on X11; the callers then do
// nothing.
xcb_connection_t* xcbConnection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The 0 makes the server create a name it does not know yet, so XCB_ATOM_NONE comes back only when
// the request fails.
xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    auto cookie = xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    const xcb_atom_t value = reply ? reply->atom : XCB_ATOM_NONE;
    free(reply);
    return value;
}

xcb_window_t rootOf(xcb_connection_t* c) {
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

bool isRoot(xcb_connection_t* c, xcb_window_t window) {
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(c)); it.rem; xcb_screen_next(&it)) {
        if (it.data->root == window) return true;
    }
    return false;
}

std::optional<uint32_t> currentDesktop(xcb_connection_t* c, xcb_window_t root) {
    auto cookie = xcb_get_property(c, 0, root, atom(c, "_NET_CURRENT_DESKTOP"), XCB_ATOM_CARDINAL, 0, 1);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
    std::optional<uint32_t> desktop;
    // The length is in bytes, 4 for one 32-bit number. An absent property has length 0 and leaves
    // the optional empty, which differs from desktop 0.
    if (reply && xcb_get_property_value_length(reply) == 4) {
        desktop = *static_cast<uint32_t*>(xcb_get_property_value(reply));
    }
    free(reply);
    return desktop;
}

// Adds property changes to what this connection hears of every root window, keeping the rest.
void listenToRootProperties(xcb_connection_t* c) {
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(c)); it.rem; xcb_screen_next(&it)) {
        const xcb_window_t root = it.data->root;
        // X replaces a connection's event mask as a whole. The old bits are read and sent back, or
        // the toolkit would stop receiving the root window events it had selected.
        xcb_get_window_attributes_reply_t* attributes =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, root), nullptr);
        const uint32_t mask = (attributes ? attributes->your_event_mask : 0) | XCB_EVENT_MASK_PROPERTY_CHANGE;
        free(attributes);
        xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    }
    xcb_flush(c);
}

xcb_window_t activeWindow(xcb_connection_t* c, xcb_window_t root, xcb_atom_t atom) {
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, root, atom, XCB_ATOM_WINDOW, 0, 1), nullptr);
    xcb_window_t window = XCB_WINDOW_NONE;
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

X11WindowSystem::~X11WindowSystem() {
    // The atom stays none until followActiveWindow gets as far as installing the filter, so there
    // is nothing to remove before that.
    if (activeAtom_ != XCB_ATOM_NONE) QCoreApplication::instance()->removeNativeEventFilter(this);
}

// "All workspaces" is the desktop 0xFFFFFFFF. A window on the screen asks the window manager; one
// that is not gets the property, which the window manager reads when it maps the window.
void X11WindowSystem::setOnAllWorkspaces(NativeWindow window, bool all, bool shown) {
    xcb_connection_t* c = xcbConnection();
    if (!c) return;
    const auto id = static_cast<xcb_window_t>(window);
    const xcb_window_t root = rootOf(c);
    // Leaving all workspaces means moving to the current one. If that is unknown, the property is
    // deleted and the choice is left to the window manager.
    const auto desktop = all ? std::optional<uint32_t>(0xFFFFFFFFu) : currentDesktop(c, root);
    const xcb_atom_t wmDesktop = atom(c, "_NET_WM_DESKTOP");
    if (!desktop) {
        xcb_delete_property(c, id, wmDesktop);
    } else if (shown) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = id;
        message.type = wmDesktop;
        message.data.data32[0] = *desktop;
        message.data.data32[1] = 2;
        // Sent to the root window with the substructure masks, because the window manager listens
        // there and not on the window itself.
        xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
    } else {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, wmDesktop, XCB_ATOM_CARDINAL, 32, 1, &*desktop);
    }
    // xcb only buffers requests; without the flush the change could wait until something else is
    // sent.
    xcb_flush(c);
}

void X11WindowSystem::followActiveWindow(std::function<void(NativeWindow, NativeWindow)> changed) {
    activeChanged_ = std::move(changed);
    xcb_connection_t* c = xcbConnection();
    // A later call only swaps the callback. After a failed lookup the atom is still none, so the
    // next call tries again.
    if (!c || activeAtom_ != XCB_ATOM_NONE) return;
    activeAtom_ = atom(c, "_NET_ACTIVE_WINDOW");
    if (activeAtom_ == XCB_ATOM_NONE) return;
    listenToRootProperties(c);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

bool X11WindowSystem::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    // The top bit marks events sent by another client and is masked off: 156 & 127 is 28, a
    // property change.
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
    auto* change = reinterpret_cast<xcb_property_notify_event_t*>(event);
    if (change->atom != activeAtom_) return false;
    xcb_connection_t* c = xcbConnection();
    if (!c || !isRoot(c, change->window)) return false;
    // The event names the property but not its value, so the value is read here, after the local
    // checks have spared other events the round trip.
    const xcb_window_t active = activeWindow(c, change->window, activeAtom_);
    // No callback when no window is active. The result is false in every case, so the toolkit
    // still handles the event.
    if (active != XCB_WINDOW_NONE && activeChanged_) activeChanged_(active, inputFocus(c));
    return false;
}

}  // namespace parlex::os
