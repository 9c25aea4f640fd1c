#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "clipboard.h"

namespace parlex::os {

using WindowId = std::uint64_t;

struct WindowInfo {
    WindowId id = 0;
    std::string title;          // UTF-8, empty when none
    int pid = 0;                // the owning process, 0 when it cannot be had
    std::string exePath;        // the owning process's executable, empty when it cannot be had
    std::string windowClass;    // the window's class (res_class), empty when none
    std::string windowInstance; // the window's instance name (res_name), empty when none
};

class Desktop {
public:
    virtual ~Desktop() = default;

    // The foreground window, nullopt when there is none.
    virtual std::optional<WindowInfo> activeWindow() = 0;
    // Visible (mapped, not hidden) top-level windows, topmost first.
    virtual std::vector<WindowInfo> visibleWindowsTopFirst() = 0;
    // Asks the window manager to make `id` the foreground window; true once it reports it active
    // (bounded wait).
    virtual bool activate(WindowId id) = 0;
    // The process that owns `selection` right now, 0 when nobody owns it or it cannot be told.
    virtual int selectionOwnerPid(Selection selection) = 0;
};

}  // namespace parlex::os
