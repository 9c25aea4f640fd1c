/*
 * Describes the virtual-keyboard protocol to libwayland-client as constant tables of request
 * signatures and argument types, tied together by the two interfaces at the end.
 */
#include "virtual_keyboard_interfaces.h"

#include <wayland-client-protocol.h>

namespace parlex::os::wlr {

namespace {

const wl_interface* kNoTypes[] = {nullptr, nullptr, nullptr, nullptr};
const wl_interface* kSeatAndKeyboard[] = {&wl_seat_interface, &virtualKeyboard};

const wl_message kVirtualKeyboardManagerRequests[] = {
    {"create_virtual_keyboard", "on", kSeatAndKeyboard},
};
// A request's position is its opcode; in the signatures h passes a file descriptor and u an
// unsigned integer.
const wl_message kVirtualKeyboardRequests[] = {
    {"keymap", "uhu", kNoTypes},
    {"key", "uuu", kNoTypes},
    {"modifiers", "uuuu", kNoTypes},
    {"destroy", "", kNoTypes},
};

}  // namespace

const wl_interface virtualKeyboardManager = {"zwp_virtual_keyboard_manager_v1", 1, 1, kVirtualKeyboardManagerRequests, 0, nullptr};
const wl_interface virtualKeyboard = {"zwp_virtual_keyboard_v1", 1, 4, kVirtualKeyboardRequests, 0, nullptr};

}  // namespace parlex::os::wlr
