#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>

#include "plasma_window_list.h"
#include "platform/desktop.h"
#include "platform/wayland/wayland_event_thread.h"
#include "platform/x11/x11_desktop.h"

struct wl_display;
struct org_kde_plasma_window_management;

namespace parlex::os {

// The desktop as KWin's window management shows it (granted to a program whose desktop entry asks
// for it): every window, Wayland application or X11 client alike, with its title, application id
// and process; the active one is the foreground window, and bringing a window back is asking KWin
// to make it active, read back. A Wayland connection of its own whose events a thread follows, so
// that the list is current whenever it is asked. Which program owns a selection KWin does not
// tell. Without the grant, nothing is known: no window is active and none can be brought back.
class PlasmaDesktop : public Desktop {
public:
    PlasmaDesktop();
    ~PlasmaDesktop() override;
    PlasmaDesktop(const PlasmaDesktop&) = delete;
    PlasmaDesktop& operator=(const PlasmaDesktop&) = delete;

    // Whether KWin tells this program of its windows.
    bool available() const { return manager_ != nullptr; }

    std::optional<WindowInfo> activeWindow() override;
    std::vector<WindowInfo> visibleWindowsTopFirst() override;
    // Asks KWin to make the window active and waits until it says so (bounded wait).
    bool activate(WindowId id) override;
    int selectionOwnerPid(Selection) override { return 0; }

    // An X11 client (through Xwayland) is in front: keys reach it through XTest.
    bool x11ClientInFront();

    struct Connection;

private:
    wl_display* display_ = nullptr;
    org_kde_plasma_window_management* manager_ = nullptr;
    std::unique_ptr<Connection> connection_;
    std::unique_ptr<WaylandEventThread> events_;
    X11Desktop x11_;
};

}  // namespace parlex::os
