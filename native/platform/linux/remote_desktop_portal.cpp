#include "remote_desktop_portal.h"

#include <gio/gio.h>

#include <cstdio>
#include <string>
#include <utility>

namespace parlex::os {

namespace {

constexpr const char* kPortal = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kRemoteDesktop = "org.freedesktop.portal.RemoteDesktop";
constexpr guint32 kKeyboard = 1;
constexpr int kCallTimeoutMs = 5000;
// How long the user has to answer the desktop's consent dialog.
constexpr int kConsentTimeoutMs = 120000;

gboolean onTimeout(gpointer data) {
    *static_cast<bool*>(data) = true;
    return G_SOURCE_REMOVE;
}

void onSessionClosed(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant*,
                     gpointer data) {
    *static_cast<bool*>(data) = true;
}

// The request object a portal call with `token` answers on, named after our unique bus name.
std::string requestPath(GDBusConnection* bus, const std::string& token) {
    std::string sender = g_dbus_connection_get_unique_name(bus) + 1;  // without the leading ':'
    for (char& c : sender) {
        if (c == '.') c = '_';
    }
    return std::string(kPortalPath) + "/request/" + sender + "/" + token;
}

}  // namespace

RemoteDesktopPortal::RemoteDesktopPortal() : context_(g_main_context_new()) {
    g_main_context_push_thread_default(context_);
    GError* error = nullptr;
    gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (address) {
        bus_ = g_dbus_connection_new_for_address_sync(
            address, static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                       G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error);
        g_free(address);
    }
    if (error) {
        std::fprintf(stderr, "warning: the session bus is not reachable: %s\n", error->message);
        g_error_free(error);
    }
    g_main_context_pop_thread_default(context_);
}

RemoteDesktopPortal::~RemoteDesktopPortal() {
    closeSession();
    if (bus_) {
        g_dbus_connection_close_sync(bus_, nullptr, nullptr);
        g_object_unref(bus_);
    }
    g_main_context_unref(context_);
}

bool RemoteDesktopPortal::permitted() {
    noticeClosedSession();
    if (consent_ == Consent::Unasked && bus_) startSession();
    return consent_ == Consent::Granted;
}

bool RemoteDesktopPortal::send(const std::vector<KeyStroke>& strokes) {
    if (!permitted()) return false;
    for (const KeyStroke& stroke : strokes) {
        GError* error = nullptr;
        GVariantBuilder options;
        g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
        GVariant* reply = g_dbus_connection_call_sync(
            bus_, kPortal, kPortalPath, kRemoteDesktop, "NotifyKeyboardKeysym",
            g_variant_new("(oa{sv}iu)", session_.c_str(), &options, static_cast<gint32>(stroke.keysym),
                          stroke.down ? 1u : 0u),
            nullptr, G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, &error);
        if (reply) g_variant_unref(reply);
        if (error) {
            // The session is gone (closed by the desktop or the user): ask again at the next need.
            g_error_free(error);
            closeSession();
            consent_ = Consent::Unasked;
            return false;
        }
    }
    return true;
}

// The portal's answer to a request: 0 granted, 1 cancelled by the user, 2 ended otherwise (also
// when the call failed or nobody answered in time).
struct RemoteDesktopPortal::Answer {
    guint32 code = 2;
    GVariant* results = nullptr;

    Answer() = default;
    Answer(Answer&& other) noexcept : code(other.code), results(std::exchange(other.results, nullptr)) {}
    Answer& operator=(Answer&& other) noexcept {
        std::swap(code, other.code);
        std::swap(results, other.results);
        return *this;
    }
    ~Answer() {
        if (results) g_variant_unref(results);
    }
};

// Calls a method whose answer comes later, as the Response signal of the request object that
// `token` names (the arguments' options carry it), and waits for it at most `timeoutMs`. A request
// left unanswered is closed, which takes the desktop's dialog away.
RemoteDesktopPortal::Answer RemoteDesktopPortal::request(const char* method, const std::string& token,
                                                         GVariant* arguments, int timeoutMs) {
    Answer answer;
    bool answered = false;
    const std::string path = requestPath(bus_, token);
    struct Waiting {
        Answer* answer;
        bool* answered;
    } waiting{&answer, &answered};
    const guint subscription = g_dbus_connection_signal_subscribe(
        bus_, kPortal, "org.freedesktop.portal.Request", "Response", path.c_str(), nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
        [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
           gpointer data) {
            auto* waiting = static_cast<Waiting*>(data);
            g_variant_get(parameters, "(u@a{sv})", &waiting->answer->code, &waiting->answer->results);
            *waiting->answered = true;
        },
        &waiting, nullptr);
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(bus_, kPortal, kPortalPath, kRemoteDesktop, method, arguments,
                                                  nullptr, G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, &error);
    if (reply) g_variant_unref(reply);
    if (error) {
        g_error_free(error);
    } else {
        bool timedOut = false;
        GSource* timeout = g_timeout_source_new(static_cast<guint>(timeoutMs));
        g_source_set_callback(timeout, onTimeout, &timedOut, nullptr);
        g_source_attach(timeout, context_);
        while (!answered && !timedOut) g_main_context_iteration(context_, TRUE);
        g_source_destroy(timeout);
        g_source_unref(timeout);
        if (!answered) {
            GVariant* closed = g_dbus_connection_call_sync(bus_, kPortal, path.c_str(), "org.freedesktop.portal.Request",
                                                           "Close", nullptr, nullptr, G_DBUS_CALL_FLAGS_NONE,
                                                           kCallTimeoutMs, nullptr, nullptr);
            if (closed) g_variant_unref(closed);
        }
    }
    g_dbus_connection_signal_unsubscribe(bus_, subscription);
    return answer;
}

std::string RemoteDesktopPortal::nextToken() { return "parlex" + std::to_string(++tokens_); }

void RemoteDesktopPortal::startSession() {
    g_main_context_push_thread_default(context_);
    // Options with the request's token and the given entries.
    const auto options = [](const std::string& token, const char* key = nullptr, GVariant* value = nullptr) {
        GVariantBuilder builder;
        g_variant_builder_init(&builder, G_VARIANT_TYPE_VARDICT);
        g_variant_builder_add(&builder, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
        if (key) g_variant_builder_add(&builder, "{sv}", key, value);
        return g_variant_builder_end(&builder);
    };

    std::string token = nextToken();
    const std::string sessionToken = nextToken();
    const Answer created = request(
        "CreateSession", token,
        g_variant_new("(@a{sv})", options(token, "session_handle_token", g_variant_new_string(sessionToken.c_str()))),
        kCallTimeoutMs);
    const gchar* session = nullptr;
    if (created.code == 0 && created.results) g_variant_lookup(created.results, "session_handle", "&s", &session);
    if (!session) {
        // No portal, or none that offers remote control: there is nothing to ask the user.
        std::fprintf(stderr, "warning: the desktop offers no remote control: Parlex cannot send keys to applications\n");
        consent_ = Consent::Refused;
        g_main_context_pop_thread_default(context_);
        return;
    }
    session_ = session;
    closed_ = false;
    closedSubscription_ = g_dbus_connection_signal_subscribe(
        bus_, kPortal, "org.freedesktop.portal.Session", "Closed", session_.c_str(), nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
        onSessionClosed, &closed_, nullptr);

    token = nextToken();
    const Answer selected = request(
        "SelectDevices", token,
        g_variant_new("(o@a{sv})", session_.c_str(), options(token, "types", g_variant_new_uint32(kKeyboard))),
        kCallTimeoutMs);
    Answer started;
    if (selected.code == 0) {
        // The consent: the desktop shows its dialog, not attached to any window of Parlex's.
        token = nextToken();
        started = request("Start", token, g_variant_new("(os@a{sv})", session_.c_str(), "", options(token)),
                          kConsentTimeoutMs);
    }
    guint32 devices = 0;
    if (started.code == 0 && started.results) g_variant_lookup(started.results, "devices", "u", &devices);
    if (started.code == 0 && (devices & kKeyboard) != 0) {
        consent_ = Consent::Granted;
    } else {
        closeSession();
        // The user said no, or the desktop refused for them: not asked again until Parlex starts
        // again. A dialog left unanswered is asked again at the next need.
        const bool unanswered = selected.code == 0 && started.code == 2 && !started.results;
        if (!unanswered) consent_ = Consent::Refused;
    }
    g_main_context_pop_thread_default(context_);
}

void RemoteDesktopPortal::closeSession() {
    if (session_.empty()) return;
    g_dbus_connection_signal_unsubscribe(bus_, closedSubscription_);
    closedSubscription_ = 0;
    GVariant* reply = g_dbus_connection_call_sync(bus_, kPortal, session_.c_str(), "org.freedesktop.portal.Session",
                                                  "Close", nullptr, nullptr, G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs,
                                                  nullptr, nullptr);
    if (reply) g_variant_unref(reply);
    session_.clear();
}

// A session the desktop closed (the user stopped the remote control from the desktop's own menu)
// is asked for again at the next need.
void RemoteDesktopPortal::noticeClosedSession() {
    while (g_main_context_iteration(context_, FALSE)) {
    }
    if (!closed_ || session_.empty()) return;
    g_dbus_connection_signal_unsubscribe(bus_, closedSubscription_);
    closedSubscription_ = 0;
    session_.clear();
    closed_ = false;
    consent_ = Consent::Unasked;
}

}  // namespace parlex::os
