#include "atspi_support.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <unordered_set>

namespace parlex::os::atspi {

namespace {

constexpr int kCallTimeoutMs = 2000;
constexpr int kMoveWaitMs = 500;
constexpr guint kWaitTickMs = 20;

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
        // A call that waits for an answer wakes up now and then: an answer that arrives on a
        // connection the GUI thread still serves (one not moved here yet) is then seen within a tick,
        // not when the call gives up. Nothing ticks while no call waits.
        GSource* tick = g_timeout_source_new(kWaitTickMs);
        g_source_set_callback(tick, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr, nullptr);
        g_source_attach(tick, atspiContext);
        g_source_unref(tick);
        atspi_set_timeout(kCallTimeoutMs, -1);
        return true;
    }();
    if (initialised) {
        while (g_main_context_iteration(atspiContext, FALSE)) {
        }
    }
    return initialised;
}

namespace {

// Moves one direct connection to this thread's context. It runs on the thread that serves the
// process's default context (the GUI thread), between two of its dispatches: moving a connection
// frees the sources it had there, which that thread must never be dispatching at the time.
struct Move {
    DBusConnection* bus;
    std::mutex mutex;
    std::condition_variable done;
    bool moved = false;
};

gboolean moveConnection(gpointer data) {
    auto* move = static_cast<Move*>(data);
    atspi_dbus_connection_setup_with_g_main(move->bus, atspiContext);
    {
        std::lock_guard<std::mutex> lock(move->mutex);
        move->moved = true;
    }
    move->done.notify_one();
    return G_SOURCE_REMOVE;
}

}  // namespace

void serveOnThisThread(AtspiAccessible* application) {
    // libatspi opens a direct connection to each application that offers one and attaches it to the
    // default context itself.
    static std::unordered_set<DBusConnection*> served;
    AtspiApplication* app = ATSPI_OBJECT(application)->app;
    if (!atspiContext || !app || !app->bus || served.contains(app->bus)) return;
    auto move = std::make_shared<Move>();
    move->bus = dbus_connection_ref(app->bus);
    auto* held = new std::shared_ptr<Move>(move);
    g_main_context_invoke_full(
        g_main_context_default(), G_PRIORITY_HIGH, [](gpointer data) { return moveConnection((*static_cast<std::shared_ptr<Move>*>(data)).get()); },
        held, [](gpointer data) {
            auto* move = static_cast<std::shared_ptr<Move>*>(data);
            dbus_connection_unref((*move)->bus);
            delete move;
        });
    std::unique_lock<std::mutex> lock(move->mutex);
    // A GUI thread busy elsewhere moves it later; the calls meanwhile are only slower.
    if (move->done.wait_for(lock, std::chrono::milliseconds(kMoveWaitMs), [&] { return move->moved; })) served.insert(app->bus);
}

}  // namespace parlex::os::atspi
