#include "shell/session_end.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <glib.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>
#include <xcb/xcb.h>

namespace parlex::shell {

namespace {

int quitPipe[2] = {-1, -1};

void onSignal(int signal) {
    requestQuit(signal == SIGHUP ? QuitReason::HungUp : QuitReason::Asked);
}

void quitFor(QuitReason reason) {
    static bool displayLostSaid = false;
    if (reason == QuitReason::DisplayLost && !std::exchange(displayLostSaid, true)) {
        std::fprintf(stderr, "Parlex lost its display and quits.\n");
    }
    QCoreApplication::exit(reason == QuitReason::Asked ? kQuitAsked : kSessionLost);
}

// The X11 platform plugin's main-loop source, which ends the process when it finds its
// connection broken. Its dispatch is wrapped so that it leaves the loop instead, and Parlex quits
// as for any other lost display.
struct GuardedSource {
    const GSourceFuncs* original = nullptr;
    GSourceFuncs guarded{};
    xcb_connection_t* connection = nullptr;
};

GuardedSource platformSource;

gboolean dispatchUnlessBroken(GSource* source, GSourceFunc callback, gpointer data) {
    if (xcb_connection_has_error(platformSource.connection) == 0) {
        return platformSource.original->dispatch(source, callback, data);
    }
    quitFor(QuitReason::DisplayLost);
    return G_SOURCE_REMOVE;
}

// Among the sources attached to the main loop so far, the one whose code lives in the X11
// platform plugin's library.
GSource* findPlatformSource() {
    GSource* probe = g_idle_source_new();
    const guint after = g_source_attach(probe, nullptr);
    g_source_destroy(probe);
    g_source_unref(probe);
    for (guint id = 1; id < after; ++id) {
        GSource* source = g_main_context_find_source_by_id(nullptr, id);
        if (!source || !source->source_funcs || !source->source_funcs->dispatch) continue;
        Dl_info info{};
        if (dladdr(reinterpret_cast<void*>(source->source_funcs->dispatch), &info) != 0 && info.dli_fname &&
            std::strstr(info.dli_fname, "XcbQpa")) {
            return source;
        }
    }
    return nullptr;
}

void guardPlatformSource() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    GSource* source = x11 ? findPlatformSource() : nullptr;
    if (!source) {
        std::fprintf(stderr, "warning: the display's event source was not found; a lost display may end Parlex abruptly\n");
        return;
    }
    platformSource.original = source->source_funcs;
    platformSource.guarded = *source->source_funcs;
    platformSource.guarded.dispatch = dispatchUnlessBroken;
    platformSource.connection = x11->connection();
    source->source_funcs = &platformSource.guarded;
}

}  // namespace

void requestQuit(QuitReason reason) {
    if (quitPipe[1] < 0) return;
    const char byte = static_cast<char>(reason);
    [[maybe_unused]] const ssize_t written = ::write(quitPipe[1], &byte, 1);
}

void keepOutOfSavedSessions(QGuiApplication* application) {
    QObject::connect(application, &QGuiApplication::saveStateRequest, application,
                     [](QSessionManager& manager) { manager.setRestartHint(QSessionManager::RestartNever); });
}

void quitWhenSessionEnds(QObject* parent) {
    guardPlatformSource();
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, quitPipe) != 0) return;
    auto* notifier = new QSocketNotifier(quitPipe[0], QSocketNotifier::Read, parent);
    QObject::connect(notifier, &QSocketNotifier::activated, parent, [] {
        char reason = 0;
        if (::read(quitPipe[0], &reason, 1) == 1) quitFor(static_cast<QuitReason>(reason));
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

}  // namespace parlex::shell
