#include "shell/global_shortcuts.h"

#include <QCoreApplication>
#include <algorithm>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include "shell/event_hub.h"

namespace parlex::shell {

namespace {

constexpr std::uint16_t kLockVariants[] = {0, LockMask, Mod2Mask, LockMask | Mod2Mask};
constexpr std::uint16_t kRelevantModifiers = ShiftMask | ControlMask | Mod1Mask | Mod4Mask;
constexpr std::uint8_t kBadAccess = 10;
constexpr std::uint8_t kMappingKeyboard = 1;
// XKB's event kinds that mean the keys now type other symbols.
constexpr std::uint8_t kXkbNewKeyboardNotify = 0;
constexpr std::uint8_t kXkbMapNotify = 1;
constexpr int kLayoutSettleMs = 150;

QNativeInterface::QX11Application* x11() {
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
}

xcb_window_t rootWindow(xcb_connection_t* c) {
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

KeyboardMap readKeyboardMap(xcb_connection_t* c) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    KeyboardMap map;
    map.minKeycode = setup->min_keycode;
    const auto count = static_cast<std::uint8_t>(setup->max_keycode - setup->min_keycode + 1);
    xcb_get_keyboard_mapping_reply_t* reply =
        xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, setup->min_keycode, count), nullptr);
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
    const std::uint8_t first = reply && reply->present ? reply->first_event : 0;
    free(reply);
    return first;
}

}  // namespace

GlobalShortcuts::GlobalShortcuts(EventHub& events, QObject* parent) : QObject(parent), events_(events) {
    if (auto* native = x11()) {
        Bool supported = False;
        XkbSetDetectableAutoRepeat(native->display(), True, &supported);
        xkbFirstEvent_ = xkbFirstEvent(native->connection());
    }
    layoutSettled_.setSingleShot(true);
    layoutSettled_.setInterval(kLayoutSettleMs);
    connect(&layoutSettled_, &QTimer::timeout, this, [this] {
        keyboardMap_.reset();
        events_.broadcast(QStringLiteral("keyboard-layout-changed"));
    });
    QCoreApplication::instance()->installNativeEventFilter(this);
}

GlobalShortcuts::~GlobalShortcuts() {
    QCoreApplication::instance()->removeNativeEventFilter(this);
    unregisterAll();
}

bool GlobalShortcuts::available() {
    return x11() != nullptr;
}

const KeyboardMap& GlobalShortcuts::keyboardMap() {
    if (!keyboardMap_) keyboardMap_ = readKeyboardMap(x11()->connection());
    return *keyboardMap_;
}

std::optional<GlobalShortcuts::Failure> GlobalShortcuts::registerAccelerator(const QString& accelerator) {
    auto* native = x11();
    if (!native) return Failure{QStringLiteral("unavailable"), QStringLiteral("global shortcuts need an X11 session")};
    const auto parsed = parseAccelerator(accelerator);
    if (const auto* error = std::get_if<QString>(&parsed)) return Failure{QStringLiteral("unparsable"), *error};
    const KeyCombination combination = std::get<KeyCombination>(parsed);
    for (const Grab& grab : grabs_) {
        if (grab.combination == combination) return std::nullopt;
    }
    const std::uint8_t keycode = keycodeFor(keyboardMap(), combination.keysym);
    if (keycode == 0) {
        return Failure{QStringLiteral("noKey"),
                       QStringLiteral("no key of the current keyboard layout types the key of \"%1\"").arg(accelerator)};
    }

    xcb_connection_t* c = native->connection();
    Grab grab{accelerator, combination, keycode};
    std::vector<xcb_void_cookie_t> cookies;
    for (std::uint16_t variant : kLockVariants) {
        cookies.push_back(xcb_grab_key_checked(c, 1, rootWindow(c), combination.modifiers | variant, keycode,
                                               XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    }
    bool failed = false;
    bool taken = false;
    for (const xcb_void_cookie_t& cookie : cookies) {
        if (xcb_generic_error_t* error = xcb_request_check(c, cookie)) {
            failed = true;
            taken = taken || error->error_code == kBadAccess;
            free(error);
        }
    }
    if (failed) {
        ungrab(grab);
        if (taken) {
            return Failure{QStringLiteral("taken"),
                           QStringLiteral("the shortcut \"%1\" is already taken by another program").arg(accelerator)};
        }
        return Failure{QStringLiteral("failed"), QStringLiteral("the shortcut \"%1\" could not be grabbed").arg(accelerator)};
    }
    grabs_.push_back(grab);
    return std::nullopt;
}

void GlobalShortcuts::ungrab(const Grab& grab) {
    auto* native = x11();
    if (!native) return;
    xcb_connection_t* c = native->connection();
    for (std::uint16_t variant : kLockVariants) {
        xcb_ungrab_key(c, grab.keycode, rootWindow(c), grab.combination.modifiers | variant);
    }
    xcb_flush(c);
}

void GlobalShortcuts::unregisterAccelerator(const QString& accelerator) {
    const auto parsed = parseAccelerator(accelerator);
    const auto* combination = std::get_if<KeyCombination>(&parsed);
    if (!combination) return;
    const auto held = std::find_if(grabs_.begin(), grabs_.end(), [&](const Grab& g) { return g.combination == *combination; });
    if (held == grabs_.end()) return;
    ungrab(*held);
    grabs_.erase(held);
}

void GlobalShortcuts::unregisterAll() {
    for (const Grab& grab : grabs_) ungrab(grab);
    grabs_.clear();
    // Each registration pass starts here and reads the layout afresh.
    keyboardMap_.reset();
}

bool GlobalShortcuts::isRegistered(const QString& accelerator) const {
    const auto parsed = parseAccelerator(accelerator);
    const auto* combination = std::get_if<KeyCombination>(&parsed);
    if (!combination) return false;
    return std::any_of(grabs_.begin(), grabs_.end(), [&](const Grab& g) { return g.combination == *combination; });
}

QByteArray GlobalShortcuts::run(const QString& op, const QByteArray& argsJson) {
    const QJsonObject args = QJsonDocument::fromJson(argsJson).object();
    const QJsonValue accelerator = args.value("accelerator");
    bridge::Outcome outcome = bridge::Outcome::failure(QStringLiteral("unknown shortcut operation `%1`").arg(op));
    if (op == QLatin1String("unregisterAll")) {
        unregisterAll();
        outcome = bridge::Outcome::null();
    } else if (op == QLatin1String("layoutKeys")) {
        QJsonArray keys;
        if (x11()) {
            for (const LayoutKey& key : layoutKeys(keyboardMap())) {
                keys.append(QJsonObject{{"name", key.name}, {"symbols", QJsonArray::fromStringList(key.symbols)}});
            }
        }
        outcome = bridge::Outcome::result(QJsonDocument(keys).toJson(QJsonDocument::Compact));
    } else if ((op == QLatin1String("register") || op == QLatin1String("unregister") ||
                op == QLatin1String("isRegistered")) &&
               !accelerator.isString()) {
        outcome = bridge::Outcome::failure(QStringLiteral("%1 needs an accelerator").arg(op));
    } else if (op == QLatin1String("register")) {
        // A refusal carries its reason beside the text, so that the page can tell the user which it is.
        if (const auto failure = registerAccelerator(accelerator.toString())) {
            return QJsonDocument(QJsonObject{{"error", failure->text}, {"reason", failure->reason}})
                .toJson(QJsonDocument::Compact);
        }
        outcome = bridge::Outcome::null();
    } else if (op == QLatin1String("unregister")) {
        unregisterAccelerator(accelerator.toString());
        outcome = bridge::Outcome::null();
    } else if (op == QLatin1String("isRegistered")) {
        outcome = bridge::Outcome::result(isRegistered(accelerator.toString()) ? "true" : "false");
    }
    return bridge::answerEnvelope(outcome);
}

void GlobalShortcuts::deliver(Grab& grab, bool pressed) {
    if (grab.down == pressed) return;
    grab.down = pressed;
    const QJsonObject payload{{"accelerator", grab.accelerator},
                              {"state", pressed ? QStringLiteral("Pressed") : QStringLiteral("Released")}};
    events_.broadcast(QStringLiteral("global-shortcut"), QJsonDocument(payload).toJson(QJsonDocument::Compact));
}

bool GlobalShortcuts::isLayoutChange(const xcb_generic_event_t* event) const {
    const std::uint8_t type = event->response_type & 0x7f;
    if (type == XCB_MAPPING_NOTIFY) {
        return reinterpret_cast<const xcb_mapping_notify_event_t*>(event)->request == kMappingKeyboard;
    }
    // XKB events share one event code; the kind is the byte after it.
    const auto xkbKind = reinterpret_cast<const std::uint8_t*>(event)[1];
    return xkbFirstEvent_ != 0 && type == xkbFirstEvent_ && (xkbKind == kXkbNewKeyboardNotify || xkbKind == kXkbMapNotify);
}

bool GlobalShortcuts::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    if (isLayoutChange(event)) {
        layoutSettled_.start();
        return false;
    }
    if (grabs_.empty()) return false;
    const std::uint8_t type = event->response_type & 0x7f;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) return false;
    auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
    const bool pressed = type == XCB_KEY_PRESS;
    for (Grab& grab : grabs_) {
        if (grab.keycode != key->detail) continue;
        // A release counts whatever modifiers are still down; a press needs the exact ones.
        if (pressed && (key->state & kRelevantModifiers) != grab.combination.modifiers) continue;
        if (!pressed && !grab.down) continue;
        deliver(grab, pressed);
        return true;
    }
    return false;
}

}  // namespace parlex::shell
