/*
 * Runs a thread that reads and dispatches a Wayland connection's events until the destructor
 * writes to a pipe or the connection breaks. The display is not closed here, so it must stay
 * connected until the destructor has joined the thread.
 */
#include "wayland_event_thread.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <wayland-client.h>

namespace parlex::os {

WaylandEventThread::WaylandEventThread(wl_display* display) : display_(display) {
    if (::pipe2(wake_, O_CLOEXEC) != 0) return;
    thread_ = std::thread([this] { run(); });
}

WaylandEventThread::~WaylandEventThread() {
    if (thread_.joinable()) {
        const char stop = 0;
        (void)!::write(wake_[1], &stop, 1);
        thread_.join();
    }
    for (int fd : wake_) {
        if (fd >= 0) ::close(fd);
    }
}

// Until told to stop, or the connection breaks.
void WaylandEventThread::run() {
    const int fd = wl_display_get_fd(display_);
    for (;;) {
        while (wl_display_prepare_read(display_) != 0) wl_display_dispatch_pending(display_);
        // Requests queued by event handlers must go out before the wait, or the compositor would
        // not see them yet.
        wl_display_flush(display_);
        pollfd waiting[2] = {{fd, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        const int ready = ::poll(waiting, 2, -1);
        if (ready < 0 && errno != EINTR) {
            wl_display_cancel_read(display_);
            return;
        }
        if (ready > 0 && (waiting[0].revents & POLLIN)) {
            if (wl_display_read_events(display_) != 0) return;
        } else {
            // A prepared read must end in a read or a cancel, or other threads reading this
            // display would block.
            wl_display_cancel_read(display_);
        }
        if (wl_display_dispatch_pending(display_) < 0) return;
        // Checked after the dispatch, so events already read are still handled before stopping.
        if (waiting[1].revents & POLLIN) return;
        if (waiting[0].revents & (POLLERR | POLLHUP)) return;
    }
}

}  // namespace parlex::os
