#include "selection.h"

#include "terminals.h"

namespace parlex::os {

namespace {

// How long the application gets to take the clipboard after the copy chord.
constexpr int kCopyWaitMs = 120;

constexpr Chord kCopyChord{Modifier::Control, ChordKey::C};

SelectedText fromClipboard(std::string text) { return {std::move(text), "clipboard"}; }

SelectedText terminalSelection(Platform& platform, const WindowInfo& terminal) {
    // PRIMARY holds the terminal's selection only while the terminal owns it; otherwise it is text
    // selected earlier in some other application.
    const int owner = platform.desktop.selectionOwnerPid(Selection::Primary);
    if (owner == 0 || owner != terminal.pid) return fromClipboard("");
    return fromClipboard(platform.clipboard.readText(Selection::Primary).value_or(""));
}

SelectedText copiedSelection(Platform& platform) {
    Clipboard& clipboard = platform.clipboard;
    const ClipboardContents saved = clipboard.snapshot(Selection::Clipboard);
    const auto before = clipboard.changeCount(Selection::Clipboard);
    if (!platform.keyboard.sendChord(kCopyChord)) return fromClipboard("");
    // Without a new owner, the copy put nothing there: what the clipboard holds is the user's own.
    if (!clipboard.waitForChange(Selection::Clipboard, before, kCopyWaitMs)) return fromClipboard("");
    std::string copied = clipboard.readText(Selection::Clipboard).value_or("");
    if (saved.present) clipboard.restore(Selection::Clipboard, saved);
    return fromClipboard(std::move(copied));
}

}  // namespace

SelectedText getSelectedText(Platform& platform) {
    if (const auto field = platform.accessibility.focusedTextField()) {
        if (auto selected = field->selectedText(); selected && !selected->empty()) {
            return {std::move(*selected), "accessibility"};
        }
    }
    const auto window = platform.desktop.activeWindow();
    if (window && isTerminal(*window)) return terminalSelection(platform, *window);
    return copiedSelection(platform);
}

}  // namespace parlex::os
