#pragma once

#include <memory>

#include "platform/desktop.h"

namespace parlex::os {

// The desktop as an EWMH window manager on X11 presents it. Owns its own X connection and must be
// used from one thread (the main thread). Without a display every answer is empty or false.
class X11Desktop : public Desktop {
public:
    X11Desktop();
    ~X11Desktop() override;
    X11Desktop(const X11Desktop&) = delete;
    X11Desktop& operator=(const X11Desktop&) = delete;

    std::optional<WindowInfo> activeWindow() override;
    std::vector<WindowInfo> visibleWindowsTopFirst() override;
    bool activate(WindowId id) override;
    int selectionOwnerPid(Selection selection) override;

private:
    struct Connection;
    std::unique_ptr<Connection> x_;
};

}  // namespace parlex::os
