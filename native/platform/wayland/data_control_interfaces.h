#pragma once

#include <wayland-client-core.h>

// The data-control clipboard (zwlr_data_control_manager_v1 up to version 2, with the primary
// selection), which wlroots compositors and KWin offer, described for libwayland-client from its
// published description (the interfaces' names, versions and messages, in order).
namespace parlex::os::wlr {

extern const wl_interface dataControlManager;
extern const wl_interface dataControlDevice;
extern const wl_interface dataControlSource;
extern const wl_interface dataControlOffer;

// Request numbers, in the order the interfaces list them.
namespace request {
inline constexpr uint32_t kCreateDataSource = 0;       // manager: (new source)
inline constexpr uint32_t kGetDataDevice = 1;          // manager: (new device, seat)
inline constexpr uint32_t kManagerDestroy = 2;
inline constexpr uint32_t kSetSelection = 0;           // device: (source or null)
inline constexpr uint32_t kDeviceDestroy = 1;
inline constexpr uint32_t kSetPrimarySelection = 2;    // device, version 2: (source or null)
inline constexpr uint32_t kSourceOffer = 0;            // source: (MIME type)
inline constexpr uint32_t kSourceDestroy = 1;
inline constexpr uint32_t kReceive = 0;                // offer: (MIME type, fd)
inline constexpr uint32_t kOfferDestroy = 1;
}  // namespace request

// The events, as listener tables in the interfaces' order.
struct DataControlDeviceListener {
    void (*dataOffer)(void* data, wl_proxy* device, wl_proxy* offer);
    void (*selection)(void* data, wl_proxy* device, wl_proxy* offer);
    void (*finished)(void* data, wl_proxy* device);
    void (*primarySelection)(void* data, wl_proxy* device, wl_proxy* offer);
};
struct DataControlSourceListener {
    void (*send)(void* data, wl_proxy* source, const char* mimeType, int32_t fd);
    void (*cancelled)(void* data, wl_proxy* source);
};
struct DataControlOfferListener {
    void (*offer)(void* data, wl_proxy* offer, const char* mimeType);
};

}  // namespace parlex::os::wlr
