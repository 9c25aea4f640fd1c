/*
 * Keeps a map of windows by uuid and a separate stacking list of uuids, both fed by event handlers
 * and read by the queries. An event for a uuid that was not added is dropped, because the setters
 * go through find() and never create an entry. The queries return copies, so a later event does
 * not change what a caller holds.
 */
#include "plasma_window_list.h"

#include <algorithm>
#include <sstream>

namespace parlex::os {

PlasmaWindowList::Window* PlasmaWindowList::find(const std::string& uuid) {
    const auto found = windows_.find(uuid);
    return found == windows_.end() ? nullptr : &found->second;
}

void PlasmaWindowList::added(const std::string& uuid) {
    if (find(uuid)) return;
    // Numbers are not reused: if a window numbered 1 is unmapped and its uuid is added again after
    // number 2 was given out, it becomes 3.
    windows_[uuid].id = nextId_++;
}

void PlasmaWindowList::titleChanged(const std::string& uuid, std::string title) {
    if (Window* window = find(uuid)) window->title = std::move(title);
}

void PlasmaWindowList::appIdChanged(const std::string& uuid, std::string appId) {
    if (Window* window = find(uuid)) window->appId = std::move(appId);
}

void PlasmaWindowList::resourceNameChanged(const std::string& uuid, std::string name) {
    if (Window* window = find(uuid)) window->resourceName = std::move(name);
}

void PlasmaWindowList::pidChanged(const std::string& uuid, int pid) {
    if (Window* window = find(uuid)) window->pid = pid;
}

void PlasmaWindowList::stateChanged(const std::string& uuid, std::uint32_t state) {
    if (Window* window = find(uuid)) window->state = state;
}

void PlasmaWindowList::initialStateDone(const std::string& uuid) {
    if (Window* window = find(uuid)) window->ready = true;
}

void PlasmaWindowList::unmapped(const std::string& uuid) {
    windows_.erase(uuid);
    std::erase(stacking_, uuid);
}

void PlasmaWindowList::stackingChanged(const std::string& uuids) {
    stacking_.clear();
    std::istringstream list(uuids);
    // Empty pieces are skipped, so "a;;b;" gives a, b. Uuids not in the map are kept here and
    // passed over when read.
    for (std::string uuid; std::getline(list, uuid, ';');) {
        if (!uuid.empty()) stacking_.push_back(uuid);
    }
}

std::optional<PlasmaWindowList::Window> PlasmaWindowList::active() const {
    for (const auto& [uuid, window] : windows_) {
        if (window.ready && (window.state & kActive)) return window;
    }
    return std::nullopt;
}

std::vector<PlasmaWindowList::Window> PlasmaWindowList::visibleTopFirst() const {
    std::vector<Window> windows;
    const auto visible = [](const Window& window) { return window.ready && !(window.state & kMinimized); };
    for (auto uuid = stacking_.rbegin(); uuid != stacking_.rend(); ++uuid) {
        // The list runs bottom first, hence the reverse walk; a state of 3 (active and minimized)
        // is left out here, though active() would return it.
        const auto found = windows_.find(*uuid);
        if (found != windows_.end() && visible(found->second)) windows.push_back(found->second);
    }
    for (const auto& [uuid, window] : windows_) {
        if (visible(window) && std::ranges::find(stacking_, uuid) == stacking_.end()) windows.push_back(window);
    }
    return windows;
}

std::optional<std::string> PlasmaWindowList::uuidOf(WindowId id) const {
    // Windows that are not ready yet are found too.
    for (const auto& [uuid, window] : windows_) {
        if (window.id == id) return uuid;
    }
    return std::nullopt;
}

}  // namespace parlex::os
