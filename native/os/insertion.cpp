#include "insertion.h"

#include <algorithm>

#include "accessible_insert.h"
#include "clipboard_paste.h"
#include "terminals.h"

namespace parlex::os {

namespace {

enum class Strategy { Auto, Accessibility, Paste, Typing };

Strategy strategyOf(std::string_view name) {
    if (name == "accessibility") return Strategy::Accessibility;
    if (name == "clipboard" || name == "clipboardStrict") return Strategy::Paste;
    if (name == "typing") return Strategy::Typing;
    return Strategy::Auto;
}

bool foregroundIsTerminal(Platform& platform) {
    const auto window = platform.desktop.activeWindow();
    return window && isTerminal(*window);
}

// Without keys, the text waits on the clipboard for the user's own paste.
Delivery leaveOnClipboard(Platform& platform, const std::string& text) {
    platform.clipboard.writeText(Selection::Clipboard, text);
    return Delivery::LeftOnClipboard;
}

Delivery paste(Platform& platform, const std::string& text, bool terminal) {
    if (!platform.keyboard.permitted()) return leaveOnClipboard(platform, text);
    if (terminal) {
        std::vector<Selection> selections{Selection::Clipboard};
        if (platform.clipboard.has(Selection::Primary)) selections.push_back(Selection::Primary);
        pasteViaClipboard(platform, text, Chord{Modifier::Shift, ChordKey::Insert}, selections);
    } else {
        pasteViaClipboard(platform, text);
    }
    return Delivery::Sent;
}

Delivery type(Platform& platform, const std::string& text) {
    if (!platform.keyboard.permitted()) return leaveOnClipboard(platform, text);
    platform.keyboard.typeText(text);
    return Delivery::Sent;
}

AccessibleWrite writeThroughAccessibility(Platform& platform, const std::string& text) {
    const auto field = platform.accessibility.focusedTextField();
    return field ? writeAtCaret(*field, text) : AccessibleWrite::Untouched;
}

constexpr Chord kCaretRight{Modifier::None, ChordKey::Right};

// Moves the caret to the end of the focused control's selection. The accessibility layer does it
// where it tells the selection; a control it does not reach gets the Right key, which collapses a
// selection to its end in text controls. A terminal's paste never overwrites its selection, and a
// key there would go to the program running in it: it gets nothing.
void collapseSelectionToEnd(Platform& platform) {
    if (foregroundIsTerminal(platform)) return;
    if (const auto field = platform.accessibility.focusedTextField()) {
        const auto selection = field->selection();
        if (!selection || selection->first == selection->second) return;
        field->setCaret(std::max(selection->first, selection->second));
        const auto after = field->selection();
        if (!after || after->first == after->second) return;
    }
    platform.keyboard.sendChord(kCaretRight);
}

}  // namespace

Delivery insertText(Platform& platform, const std::string& text, std::string_view strategy, Placement placement) {
    if (placement == Placement::AfterSelection) collapseSelectionToEnd(platform);
    switch (strategyOf(strategy)) {
        case Strategy::Accessibility:
            writeThroughAccessibility(platform, text);
            return Delivery::Sent;
        case Strategy::Paste:
            return paste(platform, text, foregroundIsTerminal(platform));
        case Strategy::Typing:
            return type(platform, text);
        case Strategy::Auto:
            if (foregroundIsTerminal(platform)) return paste(platform, text, true);
            // A write that changed the field into something unexpected is not repeated as a paste:
            // part of the text has arrived, and a paste would add it a second time.
            if (writeThroughAccessibility(platform, text) == AccessibleWrite::Untouched) {
                return paste(platform, text, false);
            }
            return Delivery::Sent;
    }
    return Delivery::Sent;
}

}  // namespace parlex::os
