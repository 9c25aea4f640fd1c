/*
 * Answers questions about windows by reading the properties that the window manager and the
 * programs leave on the root and client windows, all over the one X connection held in Connection.
 * The public methods first check that a display was opened, then take window ids from the root
 * window and let infoOf gather the details of each. Activating a window is a request sent to the
 * root window, followed by a wait for the active-window property to change. Both serverTime and
 * activate take events from the connection's single queue through waitForEvent, which discards
 * whatever it was not asked for, so their waits must follow one another.
 */
#include "x11_desktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XRes.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "os/clipboard_formats.h"
#include "os/utf8.h"
#include "platform/linux/process_executable.h"
#include "x11_display.h"

namespace parlex::os {

namespace {

using Clock = std::chrono::steady_clock;

// How long the window manager gets to make a requested window active.
constexpr std::chrono::milliseconds kActivationWait{500};
// How long the server gets to answer the property append that yields its time.
constexpr std::chrono::milliseconds kTimestampWait{200};

// EWMH source indication: the request comes from a pager or similar tool acting for the user.
constexpr long kSourcePager = 2;

// Only the member that matches `format` is filled; a property of format 16 leaves both empty.
struct Property {
    Atom type = None;
    int format = 0;
    std::string bytes;        // format 8
    std::vector<long> items;  // format 32 (Xlib hands 32-bit items over as longs)
};

// Absent is the answer both for a missing property and for a failed request, such as one on a
// window that has vanished. A property that exists with no content still yields a Property, so
// callers check for empty items themselves. The length is counted in four-byte units: 0x1000000 of
// them allow 64 MiB.
std::optional<Property> readProperty(Display* display, Window window, Atom name) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, name, 0, 0x1000000, False, AnyPropertyType, &type, &format,
                           &count, &remaining, &data) != Success) {
        return std::nullopt;
    }
    std::optional<Property> property;
    if (type != None && data) {
        property.emplace();
        property->type = type;
        property->format = format;
        if (format == 8) property->bytes.assign(reinterpret_cast<const char*>(data), count);
        if (format == 32) {
            const auto* items = reinterpret_cast<const long*>(data);
            property->items.assign(items, items + count);
        }
    }
    if (data) XFree(data);
    return property;
}

std::string validUtf8(std::string_view text) { return encodeUtf8(decodeUtf8(text)); }

}  // namespace

// Apart from construction and destruction, the methods use `display` unchecked, so callers must
// test it for null first.
struct X11Desktop::Connection {
    Display* display = nullptr;
    Window root = None;
    Window clockWindow = None;  // an unmapped window of ours whose property changes carry server time
    bool hasXRes = false;
    Atom activeWindow = None;
    Atom clientListStacking = None;
    Atom clientList = None;
    Atom wmPid = None;
    Atom wmName = None;
    Atom utf8String = None;
    Atom wmState = None;
    Atom wmStateHidden = None;
    Atom clipboard = None;
    Atom timestampProperty = None;

    Connection() {
        display = openX11Display();
        if (!display) return;
        root = DefaultRootWindow(display);
        activeWindow = atom("_NET_ACTIVE_WINDOW");
        clientListStacking = atom("_NET_CLIENT_LIST_STACKING");
        clientList = atom("_NET_CLIENT_LIST");
        wmPid = atom("_NET_WM_PID");
        wmName = atom("_NET_WM_NAME");
        utf8String = atom("UTF8_STRING");
        wmState = atom("_NET_WM_STATE");
        wmStateHidden = atom("_NET_WM_STATE_HIDDEN");
        clipboard = atom("CLIPBOARD");
        timestampProperty = atom("_PARLEX_TIMESTAMP");
        int eventBase = 0;
        int errorBase = 0;
        hasXRes = XResQueryExtension(display, &eventBase, &errorBase);
        XSetWindowAttributes attributes{};
        attributes.event_mask = PropertyChangeMask;
        // An InputOnly window needs depth 0 and no border. The event mask is set at creation, so
        // that the property change serverTime makes later is reported to us.
        clockWindow = XCreateWindow(display, root, -1, -1, 1, 1, 0, 0, InputOnly, CopyFromParent, CWEventMask,
                                    &attributes);
        XFlush(display);
    }

    ~Connection() {
        if (!display) return;
        XDestroyWindow(display, clockWindow);
        closeX11Display(display);
    }

    Atom atom(const char* name) const { return XInternAtom(display, name, False); }

    Window activeWindowId() const {
        const auto property = readProperty(display, root, activeWindow);
        return property && !property->items.empty() ? static_cast<Window>(property->items[0]) : None;
    }

    // A window that is gone raises a protocol error; since the installed handler ignores it, the
    // call merely returns 0 here.
    bool exists(Window window) const {
        XWindowAttributes attributes;
        return XGetWindowAttributes(display, window, &attributes) != 0;
    }

    // Viewable means that the window and its ancestors are mapped. A window without _NET_WM_STATE
    // counts as visible; one whose state lists the hidden atom, as minimized windows do, does not.
    bool visible(Window window) const {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) {
            return false;
        }
        const auto state = readProperty(display, window, wmState);
        return !state ||
               std::ranges::find(state->items, static_cast<long>(wmStateHidden)) == state->items.end();
    }

    int clientPid(Window window) const {
        if (!hasXRes) return 0;
        XResClientIdSpec spec{window, XRES_CLIENT_ID_PID_MASK};
        long count = 0;
        XResClientIdValue* ids = nullptr;
        if (XResQueryClientIds(display, 1, &spec, &count, &ids) != Success) return 0;
        int pid = 0;
        // Stops at the first positive pid. XResGetClientPid gives -1 for an entry without one,
        // which the clamp below turns into the 0 that stands for unknown.
        for (long i = 0; i < count && pid <= 0; ++i) {
            if (ids[i].spec.mask & XRES_CLIENT_ID_PID_MASK) pid = XResGetClientPid(&ids[i]);
        }
        XResClientIdsDestroy(count, ids);
        return std::max(pid, 0);
    }

    // The window's process: what the window says (_NET_WM_PID), else what the server knows of the
    // connection that created it.
    int pidOf(Window window) const {
        const auto property = readProperty(display, window, wmPid);
        if (property && !property->items.empty() && property->items[0] > 0) {
            return static_cast<int>(property->items[0]);
        }
        return clientPid(window);
    }

    // Prefers _NET_WM_NAME, but only when it is really typed UTF8_STRING; otherwise falls back to
    // the older WM_NAME, converted according to its declared encoding.
    std::string titleOf(Window window) const {
        if (const auto name = readProperty(display, window, wmName); name && name->type == utf8String) {
            return validUtf8(name->bytes);
        }
        XTextProperty text{};
        if (!XGetWMName(display, window, &text) || !text.value) return {};
        std::string title;
        if (text.encoding == XA_STRING) {
            // STRING is Latin-1, so the single byte 0xE9 becomes the two bytes 0xC3 0xA9.
            title = latin1ToUtf8(std::string_view(reinterpret_cast<const char*>(text.value), text.nitems));
        } else if (text.encoding == utf8String) {
            title = validUtf8(std::string_view(reinterpret_cast<const char*>(text.value), text.nitems));
        } else {
            char** list = nullptr;
            int count = 0;
            // Negative results are failures, while a positive one counts characters that could not
            // be converted; such a partly converted title is still used.
            if (Xutf8TextPropertyToTextList(display, &text, &list, &count) >= Success && list) {
                for (int i = 0; i < count; ++i) title += list[i];
                XFreeStringList(list);
            }
            title = validUtf8(title);
        }
        XFree(text.value);
        return title;
    }

    WindowInfo infoOf(Window window) const {
        WindowInfo info;
        info.id = window;
        info.title = titleOf(window);
        info.pid = pidOf(window);
        info.exePath = executableOfProcess(info.pid);
        XClassHint hint{};
        if (XGetClassHint(display, window, &hint)) {
            if (hint.res_class) info.windowClass = hint.res_class;
            if (hint.res_name) info.windowInstance = hint.res_name;
            // Xlib allocates the two strings separately, so each is freed on its own.
            XFree(hint.res_class);
            XFree(hint.res_name);
        }
        return info;
    }

    // Waits for the first queued or arriving event that `wanted` accepts; other events are dropped.
    bool waitForEvent(const std::function<bool(const XEvent&)>& wanted, Clock::time_point deadline,
                      XEvent* found) const {
        for (;;) {
            // Xlib's queue is emptied before polling, because events already read from the socket
            // would not wake poll. XPending also flushes requests still waiting to be sent.
            while (XPending(display) > 0) {
                XNextEvent(display, found);
                if (wanted(*found)) return true;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0 || x11ConnectionLost()) return false;
            pollfd descriptor{ConnectionNumber(display), POLLIN, 0};
            // The cast above rounds down, so one millisecond is added: with 1.6 ms left, poll
            // waits 2 ms instead of waking early. Its result is not needed, as the loop checks the
            // queue and the deadline again.
            poll(&descriptor, 1, static_cast<int>(left.count()) + 1);
        }
    }

    // The server's current time, from a zero-length append to a property of our own window.
    Time serverTime() const {
        // Appending nothing leaves the property's content as it was, yet the server still sends a
        // PropertyNotify stamped with its time.
        XChangeProperty(display, clockWindow, timestampProperty, XA_STRING, 8, PropModeAppend, nullptr, 0);
        XFlush(display);
        XEvent event;
        const Window own = clockWindow;
        const bool arrived = waitForEvent(
            [own](const XEvent& e) { return e.type == PropertyNotify && e.xproperty.window == own; },
            Clock::now() + kTimestampWait, &event);
        // CurrentTime, which is 0, stands in when no answer came in time.
        return arrived ? event.xproperty.time : CurrentTime;
    }
};

X11Desktop::X11Desktop() : x_(std::make_unique<Connection>()) {}

// Defined here because destroying the unique_ptr needs the complete Connection, which the header
// only declares.
X11Desktop::~X11Desktop() = default;

std::optional<WindowInfo> X11Desktop::activeWindow() {
    if (!x_->display) return std::nullopt;
    const Window window = x_->activeWindowId();
    // The property can still name a window that has just been destroyed.
    if (window == None || !x_->exists(window)) return std::nullopt;
    return x_->infoOf(window);
}

std::vector<WindowInfo> X11Desktop::visibleWindowsTopFirst() {
    std::vector<WindowInfo> windows;
    if (!x_->display) return windows;
    auto stacking = readProperty(x_->display, x_->root, x_->clientListStacking);
    // This list is in mapping order, not stacking order, so with it the result runs from newest to
    // oldest window.
    if (!stacking) stacking = readProperty(x_->display, x_->root, x_->clientList);
    if (!stacking) return windows;
    // Stacking order runs from bottom to top: items A, B, C come out as C, B, A.
    for (auto it = stacking->items.rbegin(); it != stacking->items.rend(); ++it) {
        const auto window = static_cast<Window>(*it);
        if (x_->visible(window)) windows.push_back(x_->infoOf(window));
    }
    return windows;
}

bool X11Desktop::activate(WindowId id) {
    if (!x_->display || id == 0) return false;
    Display* display = x_->display;
    const auto window = static_cast<Window>(id);
    // Selected before the request goes out, so that a quick reaction of the window manager is not
    // missed.
    XSelectInput(display, x_->root, PropertyChangeMask);
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = window;
    request.xclient.message_type = x_->activeWindow;
    request.xclient.format = 32;
    request.xclient.data.l[0] = kSourcePager;
    request.xclient.data.l[1] = static_cast<long>(x_->serverTime());
    request.xclient.data.l[2] = static_cast<long>(x_->activeWindowId());
    // The window manager listens on the root window with these masks, so the message has to be
    // sent with them to reach it.
    XSendEvent(display, x_->root, False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
    XFlush(display);

    const Atom active = x_->activeWindow;
    const Window root = x_->root;
    const auto deadline = Clock::now() + kActivationWait;
    // Read after the request: a change made before this is seen here, a later one arrives as an
    // event. A window that is already active succeeds without waiting.
    bool activated = x_->activeWindowId() == window;
    XEvent event;
    while (!activated && x_->waitForEvent(
                             [root, active](const XEvent& e) {
                                 return e.type == PropertyNotify && e.xproperty.window == root &&
                                        e.xproperty.atom == active;
                             },
                             deadline, &event)) {
        // The property may first change to some other window, so each change is checked and the
        // wait goes on until the same deadline.
        activated = x_->activeWindowId() == window;
    }
    XSelectInput(display, x_->root, NoEventMask);
    // Once no more root events are selected, this round trip discards those still queued, so that
    // none pile up for the next wait.
    XSync(display, True);
    return activated;
}

// 0 means no owner or an unknown process. Owners are often helper windows without _NET_WM_PID, for
// which pidOf asks the server.
int X11Desktop::selectionOwnerPid(Selection selection) {
    if (!x_->display) return 0;
    const Window owner =
        XGetSelectionOwner(x_->display, selection == Selection::Primary ? XA_PRIMARY : x_->clipboard);
    return owner == None ? 0 : x_->pidOf(owner);
}

}  // namespace parlex::os
