#pragma once

#include <memory>

#include "os/clipboard_formats.h"
#include "platform/clipboard.h"

namespace parlex::os {

// The X11 clipboard. A service thread with an X connection of its own owns the selections we
// write and answers other programs' requests for them, also while the caller's thread is blocked;
// reads go through the same thread and give up on an owner that does not answer in time.
// Without a display the object is inert: reads are absent, writes do nothing.
class X11Clipboard : public Clipboard {
public:
    // `latin1`: whether the texts written are offered as STRING too.
    explicit X11Clipboard(Latin1Copy latin1 = Latin1Copy::Offered);
    ~X11Clipboard() override;
    X11Clipboard(const X11Clipboard&) = delete;
    X11Clipboard& operator=(const X11Clipboard&) = delete;

    // False when no display could be opened.
    bool connected() const;

    std::optional<std::string> readText(Selection selection) override;
    void writeText(Selection selection, const std::string& text) override;
    ClipboardContents snapshot(Selection selection) override;
    void restore(Selection selection, const ClipboardContents& contents) override;
    void restoreIfStillOurs(Selection selection, const ClipboardContents& contents) override;
    bool ownsSelection(Selection selection) override;
    std::uint64_t changeCount(Selection selection) override;
    bool waitForChange(Selection selection, std::uint64_t since, int timeoutMs) override;

private:
    class Service;
    Latin1Copy latin1_;
    std::unique_ptr<Service> service_;
};

}  // namespace parlex::os
