#include "atspi_support.h"

namespace parlex::os::atspi {

namespace {

constexpr int kCallTimeoutMs = 2000;

}  // namespace

// libatspi's connections are served by a main context of their own, which only the thread that
// uses libatspi runs. Attached to the process's default context, the GUI thread's event loop would
// read them while this thread waits for an answer on one, and the answer would then reach this
// thread only when the call gives up, 2 s later.
GMainContext* atspiContext = nullptr;

bool initialiseAtspi() {
    static const bool initialised = [] {
        if (atspi_init() > 1) return false;
        atspiContext = g_main_context_new();
        atspi_set_main_context(atspiContext);
        atspi_set_timeout(kCallTimeoutMs, -1);
        return true;
    }();
    if (initialised) {
        while (g_main_context_iteration(atspiContext, FALSE)) {
        }
    }
    return initialised;
}

void serveOnThisThread(AtspiAccessible* application) {
    // libatspi opens a direct connection to each application that offers one and attaches it to the
    // default context itself.
    AtspiApplication* app = ATSPI_OBJECT(application)->app;
    if (atspiContext && app && app->bus) atspi_dbus_connection_setup_with_g_main(app->bus, atspiContext);
}

}  // namespace parlex::os::atspi
