#pragma once

#include <wayland-client-core.h>

// The virtual keyboard of wlroots compositors (zwp_virtual_keyboard_manager_v1 version 1),
// described for libwayland-client from its published description (the interfaces' names, versions
// and messages, in order).
namespace parlex::os::wlr {

extern const wl_interface virtualKeyboardManager;
extern const wl_interface virtualKeyboard;

// Request numbers, in the order the interfaces list them.
namespace request {
inline constexpr uint32_t kCreateVirtualKeyboard = 0;  // manager: (seat, new keyboard)
inline constexpr uint32_t kKeymap = 0;                 // keyboard: (format, fd, size)
inline constexpr uint32_t kKey = 1;                    // keyboard: (time, evdev key, state)
inline constexpr uint32_t kModifiers = 2;              // keyboard: (depressed, latched, locked, group)
inline constexpr uint32_t kKeyboardDestroy = 3;
}  // namespace request

}  // namespace parlex::os::wlr
