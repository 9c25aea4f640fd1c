#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace parlex::os {

using WindowId = std::uint64_t;

struct WindowInfo {
    WindowId id = 0;
    std::string title;       // UTF-8, empty when none
    std::string exePath;     // the owning process's executable, empty when it cannot be had
    std::string windowClass; // the window's class (res_class), empty when none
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
};

}  // namespace parlex::os
