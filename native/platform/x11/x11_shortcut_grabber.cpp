/*
 * Holds global shortcuts as key grabs on the root window, made over Qt's own X connection, and
 * reports their presses and releases to the listener. grab resolves a chord to a key code through
 * the cached keyboard map; nativeEventFilter later matches incoming key events against the
 * recorded grabs. The same filter watches for layout changes, which drop the cached map and notify
 * the listener once they settle. Existing grabs keep their old key codes until they are released
 * and grabbed again.
 */
#include "x11_shortcut_grabber.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <algorithm>
#include <xcb/xcb.h>

namespace parlex::os {

namespace {

// X matches a grab's modifiers exactly, so each chord is grabbed once per state of CapsLock
// (LockMask) and NumLock (usually Mod2Mask). Control alone, mask 4, becomes 4, 6, 20 and 22.
constexpr std::uint16_t kLockVariants[] = {0, LockMask, Mod2Mask, LockMask | Mod2Mask};
// Key events are compared on these bits only, which drops the lock and mouse button bits from
// their state.
constexpr std::uint16_t kRelevantModifiers = ShiftMask | ControlMask | Mod1Mask | Mod4Mask;
constexpr std::uint8_t kBadAccess = 10;
constexpr std::uint8_t kMappingKeyboard = 1;
// XKB's event kinds that mean the keys now type other symbols.
constexpr std::uint8_t kXkbNewKeyboardNotify = 0;
constexpr std::uint8_t kXkbMapNotify = 1;
constexpr int kLayoutSettleMs = 150;

QNativeInterface::QX11Application* x11() {
    return qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
}

xcb_window_t rootWindow(xcb_connection_t* c) {
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

std::uint16_t modifierMask(Modifier modifiers) {
    std::uint16_t mask = 0;
    if (has(modifiers, Modifier::Control)) mask |= ControlMask;
    if (has(modifiers, Modifier::Shift)) mask |= ShiftMask;
    if (has(modifiers, Modifier::Alt)) mask |= Mod1Mask;
    if (has(modifiers, Modifier::Super)) mask |= Mod4Mask;
    return mask;
}

KeyboardMap readKeyboardMap(xcb_connection_t* c) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    KeyboardMap map;
    map.minKeycode = setup->min_keycode;
    // Key codes lie between 8 and 255, so the count is at most 248 and fits the byte.
    const auto count = static_cast<std::uint8_t>(setup->max_keycode - setup->min_keycode + 1);
    xcb_get_keyboard_mapping_reply_t* reply =
        xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, setup->min_keycode, count), nullptr);
    // The map stays empty with perKeycode 0, so no key is found in it and grab answers NoKey.
    if (!reply) return map;
    map.perKeycode = reply->keysyms_per_keycode;
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(reply);
    map.keysyms.assign(keysyms, keysyms + xcb_get_keyboard_mapping_keysyms_length(reply));
    free(reply);
    return map;
}

std::uint8_t xkbFirstEvent(xcb_connection_t* c) {
    static constexpr char kName[] = "XKEYBOARD";
    xcb_query_extension_reply_t* reply =
        xcb_query_extension_reply(c, xcb_query_extension(c, sizeof kName - 1, kName), nullptr);
    // 0 stands for a missing extension; real extension events have codes from 64 up.
    const std::uint8_t first = reply && reply->present ? reply->first_event : 0;
    free(reply);
    return first;
}

}  // namespace

X11ShortcutGrabber::X11ShortcutGrabber() {
    if (auto* native = x11()) {
        Bool supported = False;
        // Without this, a held key sends a release before each repeated press, and the listener
        // would see the shortcut let go again and again. With it only the presses repeat, and
        // nativeEventFilter drops those.
        XkbSetDetectableAutoRepeat(native->display(), True, &supported);
        xkbFirstEvent_ = xkbFirstEvent(native->connection());
    }
    layoutSettled_.setSingleShot(true);
    layoutSettled_.setInterval(kLayoutSettleMs);
    QObject::connect(&layoutSettled_, &QTimer::timeout, [this] {
        // The map goes first, so that a listener that grabs again from within the callback gets
        // key codes of the new layout.
        keyboardMap_.reset();
        if (listener_.layoutChanged) listener_.layoutChanged();
    });
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11ShortcutGrabber::~X11ShortcutGrabber() {
    QCoreApplication::instance()->removeNativeEventFilter(this);
    // The grabs belong to Qt's connection, not to this object, and would otherwise stay active
    // after it.
    for (const Grab& grab : grabs_) ungrab(grab);
}

bool X11ShortcutGrabber::available() {
    return x11() != nullptr;
}

const KeyboardMap& X11ShortcutGrabber::keyboardMap() {
    // Callers must have checked that x11() is not null.
    if (!keyboardMap_) keyboardMap_ = readKeyboardMap(x11()->connection());
    return *keyboardMap_;
}

std::optional<GrabFailure> X11ShortcutGrabber::grab(const KeyChord& chord, const std::string&) {
    auto* native = x11();
    if (!native) return GrabFailure::Unavailable;
    // Grabbing a chord that is already held counts as success and adds no second entry.
    if (std::ranges::any_of(grabs_, [&](const Grab& g) { return g.chord == chord; })) return std::nullopt;
    // Each grab reads the layout afresh: the keys may type other characters since the last one.
    if (grabs_.empty()) keyboardMap_.reset();
    const std::uint8_t keycode = keycodeFor(keyboardMap(), keysymFor(chord.key));
    if (keycode == 0) return GrabFailure::NoKey;

    xcb_connection_t* c = native->connection();
    const Grab grab{chord, modifierMask(chord.modifiers), keycode};
    std::vector<xcb_void_cookie_t> cookies;
    for (std::uint16_t variant : kLockVariants) {
        // The checked form keeps errors out of Qt's event queue for xcb_request_check below. All
        // four requests go out before the first answer is awaited.
        cookies.push_back(xcb_grab_key_checked(c, 1, rootWindow(c), grab.modifiers | variant, keycode,
                                               XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    }
    bool failed = false;
    bool taken = false;
    for (const xcb_void_cookie_t& cookie : cookies) {
        if (xcb_generic_error_t* error = xcb_request_check(c, cookie)) {
            failed = true;
            // BadAccess means that another client already holds this key combination.
            taken = taken || error->error_code == kBadAccess;
            free(error);
        }
    }
    if (failed) {
        // Some of the four variants may have been granted although another was refused, so all are
        // given back. Ungrabbing one that was refused leaves the other client's grab alone.
        ungrab(grab);
        return taken ? GrabFailure::Taken : GrabFailure::Failed;
    }
    grabs_.push_back(grab);
    return std::nullopt;
}

void X11ShortcutGrabber::release(const KeyChord& chord) {
    const auto found = std::ranges::find_if(grabs_, [&](const Grab& g) { return g.chord == chord; });
    if (found == grabs_.end()) return;
    // Must come before the erase, as found points into grabs_.
    ungrab(*found);
    grabs_.erase(found);
}

void X11ShortcutGrabber::ungrab(const Grab& grab) {
    auto* native = x11();
    if (!native) return;
    xcb_connection_t* c = native->connection();
    for (std::uint16_t variant : kLockVariants) {
        xcb_ungrab_key(c, grab.keycode, rootWindow(c), grab.modifiers | variant);
    }
    // The ungrab requests wait in the connection's buffer until flushed.
    xcb_flush(c);
}

std::vector<LayoutKey> X11ShortcutGrabber::layoutKeys() {
    if (!x11()) return {};
    return os::layoutKeys(keyboardMap());
}

bool X11ShortcutGrabber::isLayoutChange(const void* message) const {
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit only marks events sent by another client.
    const std::uint8_t type = event->response_type & 0x7f;
    if (type == XCB_MAPPING_NOTIFY) {
        return reinterpret_cast<const xcb_mapping_notify_event_t*>(event)->request == kMappingKeyboard;
    }
    // XKB events share one event code; the kind is the byte after it.
    const auto xkbKind = static_cast<const std::uint8_t*>(message)[1];
    return xkbFirstEvent_ != 0 && type == xkbFirstEvent_ && (xkbKind == kXkbNewKeyboardNotify || xkbKind == kXkbMapNotify);
}

bool X11ShortcutGrabber::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") return false;
    if (isLayoutChange(message)) {
        // Starting a running timer restarts it, so a burst of events at 0, 40 and 90 ms leads to a
        // single notification at about 240 ms. The event is still passed on, since Qt follows the
        // layout too.
        layoutSettled_.start();
        return false;
    }
    if (grabs_.empty()) return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    const std::uint8_t type = event->response_type & 0x7f;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) return false;
    auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
    const bool pressed = type == XCB_KEY_PRESS;
    for (Grab& grab : grabs_) {
        if (grab.keycode != key->detail) continue;
        // A release counts whatever modifiers are still down; a press needs the exact ones.
        if (pressed && (key->state & kRelevantModifiers) != grab.modifiers) continue;
        // A release whose press was not taken as a shortcut goes on to the application.
        if (!pressed && !grab.down) continue;
        // Auto-repeated presses find down already set: they are swallowed below but not reported.
        if (grab.down != pressed) {
            grab.down = pressed;
            if (listener_.key) listener_.key(grab.chord, pressed);
        }
        // Keeps the key from also reaching a window of the application. Leaving right after the
        // callback also means the loop does not go on over a grabs_ that the listener may have
        // changed.
        return true;
    }
    return false;
}

}  // namespace parlex::os
