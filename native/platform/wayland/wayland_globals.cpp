/*
 * Makes one pass over a connection's registry, binding wanted interfaces or noting that a named
 * one is announced. Both public functions fill a `Search` and pass it to `search()`, whose
 * roundtrip runs `global()` for the announced globals before it returns.
 */
#include "wayland_globals.h"

#include <algorithm>
#include <cstring>
#include <vector>
#include <wayland-client.h>

namespace parlex::os {

namespace {

struct Search {
    std::vector<WaylandGlobal> wanted;
    const char* name = nullptr;
    bool found = false;
};

void global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
    auto* search = static_cast<Search*>(data);
    if (search->name && std::strcmp(interface, search->name) == 0) search->found = true;
    for (const WaylandGlobal& wanted : search->wanted) {
        // A non-null `*wanted.bound` counts as already bound, so callers must start it at null.
        // With `oldest` 2 and `newest` 4, an offered version 1 is skipped, 3 binds as 3 and 6
        // binds as 4.
        if (*wanted.bound || std::strcmp(interface, wanted.interface->name) != 0 || version < wanted.oldest) continue;
        *wanted.bound = static_cast<wl_proxy*>(wl_registry_bind(registry, name, wanted.interface, std::min(version, wanted.newest)));
    }
}
void globalRemoved(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistryListener = {global, globalRemoved};

void search(wl_display* display, Search& search) {
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, &search);
    wl_display_roundtrip(display);
    // Objects bound through the registry outlive it.
    wl_registry_destroy(registry);
}

}  // namespace

void bindGlobals(wl_display* display, std::initializer_list<WaylandGlobal> globals) {
    Search wanted{globals};
    search(display, wanted);
}

bool compositorOffers(const char* name) {
    wl_display* display = wl_display_connect(nullptr);
    if (!display) return false;
    Search offered;
    offered.name = name;
    search(display, offered);
    wl_display_disconnect(display);
    return offered.found;
}

}  // namespace parlex::os
