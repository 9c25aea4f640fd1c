#include "plasma_desktop.h"

#include <chrono>
#include <map>
#include <wayland-client.h>

#include "plasma-window-management-client.h"
#include "platform/linux/process_executable.h"
#include "platform/wayland/wayland_globals.h"

namespace parlex::os {

namespace {

// The first version with windows named by uuid and the stacking order of uuids; the newest this
// code knows (the resource name) is 16.
constexpr std::uint32_t kOldestVersion = 13;
constexpr std::uint32_t kNewestVersion = 16;
constexpr auto kActivateWait = std::chrono::milliseconds(1000);

WindowInfo infoOf(const PlasmaWindowList::Window& window) {
    WindowInfo info;
    info.id = window.id;
    info.title = window.title;
    info.pid = window.pid;
    info.exePath = executableOfProcess(window.pid);
    // A Wayland application's id plays the part of an X11 window's class (terminals are told by it).
    info.windowClass = window.appId;
    info.windowInstance = window.resourceName;
    return info;
}

}  // namespace

// What the event thread and the callers share: the list, under a lock, and the proxies of the
// windows by uuid.
struct PlasmaDesktop::Connection {
    std::mutex mutex;
    std::condition_variable changed;
    PlasmaWindowList list;
    std::map<std::string, org_kde_plasma_window*> proxies;
};

namespace {

using Connection = PlasmaDesktop::Connection;

// Each window's events carry its uuid as the listener's data.
struct WindowData {
    Connection* connection;
    std::string uuid;
};

template <typename Change>
void update(void* data, Change change) {
    auto* window = static_cast<WindowData*>(data);
    std::lock_guard lock(window->connection->mutex);
    change(window->connection->list, window->uuid);
    window->connection->changed.notify_all();
}

void titleChanged(void* data, org_kde_plasma_window*, const char* title) {
    update(data, [title](PlasmaWindowList& list, const std::string& uuid) { list.titleChanged(uuid, title); });
}
void appIdChanged(void* data, org_kde_plasma_window*, const char* appId) {
    update(data, [appId](PlasmaWindowList& list, const std::string& uuid) { list.appIdChanged(uuid, appId); });
}
void stateChanged(void* data, org_kde_plasma_window*, uint32_t flags) {
    update(data, [flags](PlasmaWindowList& list, const std::string& uuid) { list.stateChanged(uuid, flags); });
}
void pidChanged(void* data, org_kde_plasma_window*, uint32_t pid) {
    update(data, [pid](PlasmaWindowList& list, const std::string& uuid) { list.pidChanged(uuid, static_cast<int>(pid)); });
}
void resourceNameChanged(void* data, org_kde_plasma_window*, const char* name) {
    update(data, [name](PlasmaWindowList& list, const std::string& uuid) { list.resourceNameChanged(uuid, name); });
}
void initialState(void* data, org_kde_plasma_window*) {
    update(data, [](PlasmaWindowList& list, const std::string& uuid) { list.initialStateDone(uuid); });
}
void unmapped(void* data, org_kde_plasma_window* proxy) {
    auto* window = static_cast<WindowData*>(data);
    {
        std::lock_guard lock(window->connection->mutex);
        window->connection->list.unmapped(window->uuid);
        window->connection->proxies.erase(window->uuid);
        window->connection->changed.notify_all();
    }
    org_kde_plasma_window_destroy(proxy);
    delete window;
}
void virtualDesktopChanged(void*, org_kde_plasma_window*, int32_t) {}
void themedIconNameChanged(void*, org_kde_plasma_window*, const char*) {}
void parentWindow(void*, org_kde_plasma_window*, org_kde_plasma_window*) {}
void geometry(void*, org_kde_plasma_window*, int32_t, int32_t, uint32_t, uint32_t) {}
void iconChanged(void*, org_kde_plasma_window*) {}
void virtualDesktopEntered(void*, org_kde_plasma_window*, const char*) {}
void virtualDesktopLeft(void*, org_kde_plasma_window*, const char*) {}
void applicationMenu(void*, org_kde_plasma_window*, const char*, const char*) {}
void activityEntered(void*, org_kde_plasma_window*, const char*) {}
void activityLeft(void*, org_kde_plasma_window*, const char*) {}

const org_kde_plasma_window_listener kWindowListener = {
    titleChanged, appIdChanged, stateChanged, virtualDesktopChanged, themedIconNameChanged, unmapped, initialState,
    parentWindow, geometry, iconChanged, pidChanged, virtualDesktopEntered, virtualDesktopLeft, applicationMenu,
    activityEntered, activityLeft, resourceNameChanged,
};

void showDesktopChanged(void*, org_kde_plasma_window_management*, uint32_t) {}
// The numbered announcement that older versions gave; the uuid one below replaces it.
void windowNumbered(void*, org_kde_plasma_window_management*, uint32_t) {}
void stackingOrderNumbered(void*, org_kde_plasma_window_management*, wl_array*) {}
void stackingOrder(void* data, org_kde_plasma_window_management*, const char* uuids) {
    auto* connection = static_cast<Connection*>(data);
    std::lock_guard lock(connection->mutex);
    connection->list.stackingChanged(uuids);
}
void windowWithUuid(void* data, org_kde_plasma_window_management* manager, uint32_t, const char* uuid) {
    auto* connection = static_cast<Connection*>(data);
    org_kde_plasma_window* proxy = org_kde_plasma_window_management_get_window_by_uuid(manager, uuid);
    org_kde_plasma_window_add_listener(proxy, &kWindowListener, new WindowData{connection, uuid});
    std::lock_guard lock(connection->mutex);
    connection->list.added(uuid);
    connection->proxies[uuid] = proxy;
}
const org_kde_plasma_window_management_listener kManagerListener = {
    showDesktopChanged, windowNumbered, stackingOrderNumbered, stackingOrder, windowWithUuid,
};

}  // namespace

PlasmaDesktop::PlasmaDesktop() : connection_(std::make_unique<Connection>()) {
    display_ = wl_display_connect(nullptr);
    if (!display_) return;
    wl_proxy* manager = nullptr;
    bindGlobals(display_, {{&org_kde_plasma_window_management_interface, kOldestVersion, kNewestVersion, &manager}});
    manager_ = reinterpret_cast<org_kde_plasma_window_management*>(manager);
    if (!manager_) return;
    org_kde_plasma_window_management_add_listener(manager_, &kManagerListener, connection_.get());
    // The windows, then each window's initial state.
    wl_display_roundtrip(display_);
    wl_display_roundtrip(display_);
    events_ = std::make_unique<WaylandEventThread>(display_);
}

PlasmaDesktop::~PlasmaDesktop() {
    events_.reset();
    if (!display_) return;
    for (auto& [uuid, proxy] : connection_->proxies) {
        delete static_cast<WindowData*>(wl_proxy_get_user_data(reinterpret_cast<wl_proxy*>(proxy)));
        org_kde_plasma_window_destroy(proxy);
    }
    if (manager_) org_kde_plasma_window_management_destroy(manager_);
    wl_display_disconnect(display_);
}

std::optional<WindowInfo> PlasmaDesktop::activeWindow() {
    std::optional<PlasmaWindowList::Window> active;
    {
        std::lock_guard lock(connection_->mutex);
        active = connection_->list.active();
    }
    if (!active) return std::nullopt;
    return infoOf(*active);
}

std::vector<WindowInfo> PlasmaDesktop::visibleWindowsTopFirst() {
    std::vector<PlasmaWindowList::Window> windows;
    {
        std::lock_guard lock(connection_->mutex);
        windows = connection_->list.visibleTopFirst();
    }
    std::vector<WindowInfo> infos;
    for (const auto& window : windows) infos.push_back(infoOf(window));
    return infos;
}

bool PlasmaDesktop::activate(WindowId id) {
    std::unique_lock lock(connection_->mutex);
    const auto isActive = [&] {
        const auto active = connection_->list.active();
        return active && active->id == id;
    };
    if (isActive()) return true;
    const auto uuid = connection_->list.uuidOf(id);
    if (!uuid) return false;
    org_kde_plasma_window_set_state(connection_->proxies.at(*uuid), PlasmaWindowList::kActive | PlasmaWindowList::kMinimized,
                                    PlasmaWindowList::kActive);
    wl_display_flush(display_);
    return connection_->changed.wait_for(lock, kActivateWait, isActive);
}

bool PlasmaDesktop::x11ClientInFront() { return x11_.activeWindow().has_value(); }

}  // namespace parlex::os
