#include "clipboard_paste.h"

#include <algorithm>

namespace parlex::os {

std::optional<std::string> clipboardReadText(Platform& platform) {
    return platform.clipboard.readText(Selection::Clipboard);
}

void clipboardWriteText(Platform& platform, const std::string& text) {
    platform.clipboard.writeText(Selection::Clipboard, text);
}

namespace {

// Reading every format can take a while (an image, a large text in parts). When another program
// copies meanwhile, what was read is already out of date: read again, so that the newer copy is the
// one given back after the paste.
constexpr int kSnapshotAttempts = 3;

ClipboardContents currentContents(Clipboard& clipboard, Selection selection) {
    ClipboardContents contents;
    for (int attempt = 0; attempt < kSnapshotAttempts; ++attempt) {
        const std::uint64_t before = clipboard.changeCount(selection);
        contents = clipboard.snapshot(selection);
        if (clipboard.changeCount(selection) == before) break;
    }
    return contents;
}

// Another program copying between the write and the chord takes the selection from us: the chord
// would paste its copy, so none is sent. The paste then starts over from that newer copy, which is
// the one given back afterwards.
constexpr int kPasteAttempts = 3;

enum class PasteAttempt { Sent, NotSent, SelectionTaken };

PasteAttempt pasteOnce(Platform& platform, const std::string& text, Chord chord,
                       const std::vector<Selection>& selections) {
    Clipboard& clipboard = platform.clipboard;
    std::vector<ClipboardContents> saved;
    for (Selection selection : selections) saved.push_back(currentContents(clipboard, selection));
    for (Selection selection : selections) clipboard.writeText(selection, text);
    platform.clock.sleepMs(kPasteSettleMs);

    const bool ready = std::all_of(selections.begin(), selections.end(),
                                   [&](Selection selection) { return clipboard.ownsSelection(selection); });
    const bool sent = ready && platform.keyboard.sendChord(chord);
    if (sent) platform.clock.sleepMs(kPasteCompletionMs);
    for (std::size_t i = 0; i < selections.size(); ++i) clipboard.restoreIfStillOurs(selections[i], saved[i]);
    if (sent) return PasteAttempt::Sent;
    return ready ? PasteAttempt::NotSent : PasteAttempt::SelectionTaken;
}

}  // namespace

bool pasteViaClipboard(Platform& platform, const std::string& text, Chord chord,
                       const std::vector<Selection>& selections) {
    for (int attempt = 0; attempt < kPasteAttempts; ++attempt) {
        const PasteAttempt outcome = pasteOnce(platform, text, chord, selections);
        if (outcome != PasteAttempt::SelectionTaken) return outcome == PasteAttempt::Sent;
    }
    return false;
}

}  // namespace parlex::os
