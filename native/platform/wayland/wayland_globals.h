#pragma once

#include <cstdint>
#include <initializer_list>

struct wl_display;
struct wl_interface;
struct wl_proxy;

namespace parlex::os {

// A global of the compositor to bind: its interface, the versions this code speaks (the newest the
// compositor offers up to `newest`; none older than `oldest`), and where the bound object goes
// (left null when the compositor does not offer it to this program).
struct WaylandGlobal {
    const wl_interface* interface;
    std::uint32_t oldest;
    std::uint32_t newest;
    wl_proxy** bound;
};

// Binds each of `globals` that the compositor offers, the first of each interface, waiting for its
// list once.
void bindGlobals(wl_display* display, std::initializer_list<WaylandGlobal> globals);

// Whether the compositor offers this program the interface `name`: KWin, for one, lists its
// restricted interfaces only to a program whose desktop entry asks for them. Asks on a connection
// of its own, closed again.
bool compositorOffers(const char* name);

}  // namespace parlex::os
