#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"

namespace parlex::os {

// Delivers `text` to the focused control of the foreground application. Strategies (exact,
// case-sensitive; any other value acts as "auto"):
//   "auto"            the accessibility write; when it provably changed nothing, a paste
//   "accessibility"   the accessibility write only
//   "clipboard", "clipboardStrict"   a paste
//   "typing"          the text typed as synthetic key input
// The accessibility write inserts at the caret, replacing the selection when there is one. A paste
// into a terminal is Shift+Insert with the text on both CLIPBOARD and PRIMARY (CLIPBOARD alone on
// a desktop without PRIMARY); elsewhere Ctrl+V. The user's selections are restored after a paste.
// Where keys may not be sent (the user refused them on a desktop that asks), a paste or typing
// leaves the text on the clipboard instead, for the user to paste, and says so. Otherwise nothing
// is reported: the write or the keys went out, which does not prove that the target took them.
//
// Where the text goes relative to an active selection in the target.
enum class Placement {
    AtSelection,     // the text replaces the selection (a paste or a typed key does the same)
    AfterSelection,  // the selection is first collapsed to its end, so the text follows it
};
enum class Delivery {
    Sent,             // written through the accessibility layer, pasted or typed (or, for "accessibility", tried)
    LeftOnClipboard,  // keys may not be sent: the text is on the clipboard, the user's own one is not back
};
Delivery insertText(Platform& platform, const std::string& text, std::string_view strategy,
                    Placement placement = Placement::AtSelection);

}  // namespace parlex::os
