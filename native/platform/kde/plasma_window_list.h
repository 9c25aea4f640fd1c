#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop.h"

namespace parlex::os {

// The windows KWin's window management tells of, as its events leave them: each known by the
// uuid KWin gives it, with the number Parlex names it by (WindowId), its title, application id,
// resource name, process and state, and the stacking order. A window counts once KWin has sent
// its initial state, and until it is unmapped. Pure bookkeeping: the events come from the
// protocol's connection.
class PlasmaWindowList {
public:
    // The state flags of the protocol that matter here.
    static constexpr std::uint32_t kActive = 1u << 0;
    static constexpr std::uint32_t kMinimized = 1u << 1;

    struct Window {
        WindowId id = 0;
        std::string title;
        std::string appId;
        std::string resourceName;
        int pid = 0;
        std::uint32_t state = 0;
        bool ready = false;
    };

    // A window was announced; its properties follow.
    void added(const std::string& uuid);
    void titleChanged(const std::string& uuid, std::string title);
    void appIdChanged(const std::string& uuid, std::string appId);
    void resourceNameChanged(const std::string& uuid, std::string name);
    void pidChanged(const std::string& uuid, int pid);
    void stateChanged(const std::string& uuid, std::uint32_t state);
    void initialStateDone(const std::string& uuid);
    void unmapped(const std::string& uuid);
    // The uuids in stacking order, bottom first, separated by ';'.
    void stackingChanged(const std::string& uuids);

    // The active window, nullopt when none is.
    std::optional<Window> active() const;
    // Windows not minimized, topmost first; those missing from the stacking order last.
    std::vector<Window> visibleTopFirst() const;
    // The uuid of the window named `id`, nullopt when it is gone.
    std::optional<std::string> uuidOf(WindowId id) const;

private:
    Window* find(const std::string& uuid);

    std::map<std::string, Window> windows_;
    std::vector<std::string> stacking_;
    WindowId nextId_ = 1;
};

}  // namespace parlex::os
