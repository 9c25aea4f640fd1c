#pragma once

#include <thread>

struct wl_display;

namespace parlex::os {

// A thread that reads and dispatches a Wayland connection's events as they come, so that the
// compositor's news (and its requests to a program serving a selection) are answered while the
// connection's owner is busy or blocked. Requests may still be sent from any thread. Stops, and is
// joined, when destroyed: destroy it before the connection.
class WaylandEventThread {
public:
    explicit WaylandEventThread(wl_display* display);
    ~WaylandEventThread();
    WaylandEventThread(const WaylandEventThread&) = delete;
    WaylandEventThread& operator=(const WaylandEventThread&) = delete;

private:
    void run();

    wl_display* display_;
    int wake_[2] = {-1, -1};
    std::thread thread_;
};

}  // namespace parlex::os
