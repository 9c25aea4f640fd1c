#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/clipboard.h"
#include "wayland_event_thread.h"

struct wl_display;
struct wl_proxy;

namespace parlex::os {

// The clipboard and the primary selection through the compositor's data-control protocol, which
// lets a program without a focused window read and take them (the X11 compatibility layers of
// wlroots and of KWin share the clipboard with Wayland applications only while an X11 client has
// the focus, which Parlex's windows never take). A Wayland
// connection of its own with a thread that answers the compositor: it follows the selections and
// serves what Parlex put there while the calling thread is blocked in a paste. Without the protocol
// the clipboard stays empty and writes do nothing.
class DataControlClipboard : public Clipboard {
public:
    DataControlClipboard();
    ~DataControlClipboard() override;
    DataControlClipboard(const DataControlClipboard&) = delete;
    DataControlClipboard& operator=(const DataControlClipboard&) = delete;

    bool has(Selection selection) override;
    std::optional<std::string> readText(Selection selection) override;
    void writeText(Selection selection, const std::string& text) override;
    ClipboardContents snapshot(Selection selection) override;
    void restore(Selection selection, const ClipboardContents& contents) override;
    void restoreIfStillOurs(Selection selection, const ClipboardContents& contents) override;
    bool ownsSelection(Selection selection) override;
    std::uint64_t changeCount(Selection selection) override;
    bool waitForChange(Selection selection, std::uint64_t since, int timeoutMs) override;

    struct Offer;
    struct Source;
    struct State;

private:
    std::optional<std::string> receive(Selection selection, const std::string& mimeType);

    wl_display* display_ = nullptr;
    wl_proxy* seat_ = nullptr;
    wl_proxy* manager_ = nullptr;
    wl_proxy* device_ = nullptr;
    std::unique_ptr<State> state_;
    std::unique_ptr<WaylandEventThread> events_;
};

}  // namespace parlex::os
