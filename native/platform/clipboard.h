#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace parlex::os {

// The two X selections that carry text; on platforms with one clipboard only Clipboard exists.
enum class Selection { Clipboard, Primary };

// Everything a selection offered at one moment: every format (MIME type or target name) with its
// data. `present` is false when nobody owned the selection; an owner that offers nothing is present
// with no formats.
struct ClipboardContents {
    bool present = false;
    std::vector<std::pair<std::string, std::string>> formats;

    std::optional<std::string> text() const;
};

class Clipboard {
public:
    virtual ~Clipboard() = default;

    // Whether this desktop has `selection` at all: every one has Clipboard, not every one Primary.
    virtual bool has(Selection) { return true; }

    // The selection's Unicode text: nullopt when there is no owner, no text, or the owner does not
    // answer in time; a present empty string when the owner holds empty text.
    virtual std::optional<std::string> readText(Selection selection) = 0;
    // Takes the selection and serves `text` from it until someone else takes it. Silent on failure.
    virtual void writeText(Selection selection, const std::string& text) = 0;

    // Every format the current owner offers, with its data (bounded wait per format).
    virtual ClipboardContents snapshot(Selection selection) = 0;
    // Takes the selection and serves exactly the formats of `contents`. An absent snapshot restores
    // nothing.
    virtual void restore(Selection selection, const ClipboardContents& contents) = 0;
    // Serves the formats of `contents` from a selection we still hold since our last write or
    // restore; never takes it from another program, not even one that took it a moment before
    // this call. An absent snapshot restores nothing.
    virtual void restoreIfStillOurs(Selection selection, const ClipboardContents& contents) = 0;

    // True while the selection is still held by what we last wrote or restored.
    virtual bool ownsSelection(Selection selection) = 0;
    // Counts ownership changes of the selection, ours and other programs'.
    virtual std::uint64_t changeCount(Selection selection) = 0;
    // Waits until changeCount(selection) differs from `since`, at most `timeoutMs`. True on a change.
    virtual bool waitForChange(Selection selection, std::uint64_t since, int timeoutMs) = 0;
};

}  // namespace parlex::os
