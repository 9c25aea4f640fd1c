/*
 * Describes the data-control protocol to libwayland-client as constant tables, which it follows to
 * marshal requests and unpack events. Each message pairs a signature with an array naming the
 * interfaces of its object arguments, and the four interfaces at the end tie the messages together
 * by pointer.
 */
#include "data_control_interfaces.h"

#include <wayland-client-protocol.h>

namespace parlex::os::wlr {

namespace {

const wl_interface* kNoTypes[] = {nullptr, nullptr, nullptr, nullptr};
const wl_interface* kSource[] = {&dataControlSource};
const wl_interface* kDeviceAndSeat[] = {&dataControlDevice, &wl_seat_interface};
const wl_interface* kOffer[] = {&dataControlOffer};

const wl_message kManagerRequests[] = {
    {"create_data_source", "n", kSource},
    {"get_data_device", "no", kDeviceAndSeat},
    {"destroy", "", kNoTypes},
};
// A message's place in its array is its opcode. In a signature, ? lets the object be null and a
// leading 2 marks a message that needs version 2.
const wl_message kDeviceRequests[] = {
    {"set_selection", "?o", kSource},
    {"destroy", "", kNoTypes},
    {"set_primary_selection", "2?o", kSource},
};
const wl_message kDeviceEvents[] = {
    {"data_offer", "n", kOffer},
    {"selection", "?o", kOffer},
    {"finished", "", kNoTypes},
    {"primary_selection", "2?o", kOffer},
};
const wl_message kSourceRequests[] = {
    {"offer", "s", kNoTypes},
    {"destroy", "", kNoTypes},
};
const wl_message kSourceEvents[] = {
    {"send", "sh", kNoTypes},
    {"cancelled", "", kNoTypes},
};
const wl_message kOfferRequests[] = {
    {"receive", "sh", kNoTypes},
    {"destroy", "", kNoTypes},
};
const wl_message kOfferEvents[] = {
    {"offer", "s", kNoTypes},
};

}  // namespace

// The numbers are the version and the request count, then the event count; each count must match
// its array's length.
const wl_interface dataControlManager = {"zwlr_data_control_manager_v1", 2, 3, kManagerRequests, 0, nullptr};
const wl_interface dataControlDevice = {"zwlr_data_control_device_v1", 2, 3, kDeviceRequests, 4, kDeviceEvents};
const wl_interface dataControlSource = {"zwlr_data_control_source_v1", 2, 2, kSourceRequests, 2, kSourceEvents};
const wl_interface dataControlOffer = {"zwlr_data_control_offer_v1", 2, 2, kOfferRequests, 1, kOfferEvents};

}  // namespace parlex::os::wlr
