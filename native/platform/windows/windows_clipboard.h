#pragma once

#include <memory>

#include "platform/clipboard.h"

namespace parlex::os {

// The Windows clipboard; Windows has no PRIMARY selection. A service thread with a message-only
// window of its own opens the clipboard, owns what we write and answers the messages the system
// sends the owner, also while the caller's thread is blocked. Opening the clipboard is retried for
// a moment while another program holds it open.
//
// Formats are named as Windows names them: the standard ones by their constant's name
// ("CF_UNICODETEXT", "CF_DIB"), registered ones by their registered name ("HTML Format"). A snapshot
// reads every format the owner offers as bytes, making the owner render the ones it rendered on
// demand, and leaves out the formats whose data is a handle only the owner's process can use (GDI
// objects, owner-drawn and private formats). An enhanced metafile is kept as its bytes.
// What we wrote is still ours while the clipboard's owner is our window and its sequence number
// is the one our write left.
class WindowsClipboard : public Clipboard {
public:
    WindowsClipboard();
    ~WindowsClipboard() override;
    WindowsClipboard(const WindowsClipboard&) = delete;
    WindowsClipboard& operator=(const WindowsClipboard&) = delete;

    bool has(Selection selection) override { return selection == Selection::Clipboard; }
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
    std::unique_ptr<Service> service_;
};

}  // namespace parlex::os
