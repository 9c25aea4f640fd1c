#include "kwin_grants.h"

#include <cstring>
#include <wayland-client.h>

namespace parlex::os {

namespace {

struct Search {
    const char* name;
    bool found = false;
};

void global(void* data, wl_registry*, uint32_t, const char* interface, uint32_t) {
    auto* search = static_cast<Search*>(data);
    if (std::strcmp(interface, search->name) == 0) search->found = true;
}
void globalRemoved(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistryListener = {global, globalRemoved};

}  // namespace

bool compositorOffers(const char* name) {
    wl_display* display = wl_display_connect(nullptr);
    if (!display) return false;
    Search search{name};
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, &search);
    wl_display_roundtrip(display);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return search.found;
}

}  // namespace parlex::os
