#include "x11_session.h"

#include <QGuiApplication>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <glib.h>
#include <xcb/xcb.h>

#include "x11_display.h"

namespace parlex::os {

namespace {

// The X11 platform plugin's main-loop source, which ends the process when it finds its
// connection broken. Its dispatch is wrapped so that it leaves the loop instead and reports the
// loss like Parlex's own connections do.
struct GuardedSource {
    const GSourceFuncs* original = nullptr;
    GSourceFuncs guarded{};
    xcb_connection_t* connection = nullptr;
    void (*lost)() = nullptr;
};

GuardedSource platformSource;

gboolean dispatchUnlessBroken(GSource* source, GSourceFunc callback, gpointer data) {
    if (xcb_connection_has_error(platformSource.connection) == 0) {
        return platformSource.original->dispatch(source, callback, data);
    }
    platformSource.lost();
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

void guardPlatformSource(void (*lost)()) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    GSource* source = x11 ? findPlatformSource() : nullptr;
    if (!source) {
        std::fprintf(stderr, "warning: the display's event source was not found; a lost display may end Parlex abruptly\n");
        return;
    }
    platformSource.original = source->source_funcs;
    platformSource.guarded = *source->source_funcs;
    platformSource.guarded.dispatch = dispatchUnlessBroken;
    platformSource.connection = x11->connection();
    platformSource.lost = lost;
    source->source_funcs = &platformSource.guarded;
}

}  // namespace

void X11Session::onDisplayLost(void (*lost)()) {
    onX11ConnectionLost(lost);
    guardPlatformSource(lost);
}

}  // namespace parlex::os
