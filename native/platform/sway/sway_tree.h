#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace parlex::os {

// One application window in Sway's layout tree (a "view"): a Wayland application, or an X11 one
// through Xwayland.
struct SwayView {
    long long conId = 0;         // the container's id, which Sway's commands take ([con_id=N])
    int pid = 0;                 // 0 when Sway does not know it
    std::string title;           // the container's name, UTF-8
    std::string appId;           // a Wayland application's id, empty for X11 ones
    std::string windowClass;     // an X11 window's class (res_class), empty for Wayland ones
    std::string windowInstance;  // an X11 window's instance name (res_name)
    bool xwayland = false;

    bool operator==(const SwayView&) const = default;
};

// The view that has the focus in the answer to Sway's GET_TREE request (JSON); nullopt when none
// has it (an empty workspace in front) or the answer does not parse.
std::optional<SwayView> focusedView(std::string_view tree);

// The views shown now (on a visible workspace, not hidden behind a tab or another window), the
// focused one first, then the others in the order Sway would give them the focus.
std::vector<SwayView> visibleViews(std::string_view tree);

}  // namespace parlex::os
