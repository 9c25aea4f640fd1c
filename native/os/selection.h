#pragma once

#include <string>

#include "platform/platform.h"

namespace parlex::os {

// The text selected in the foreground application and how it was read: "accessibility" or
// "clipboard". The text is empty when nothing was obtained.
struct SelectedText {
    std::string text;
    std::string via;
};

// Reads the focused control's first selected range through the accessibility layer. Failing that:
// in a terminal, the terminal's own PRIMARY selection (a copy chord would interrupt the program);
// elsewhere a copy chord, taking only text that the copy itself put on the clipboard, with every
// format of the user's clipboard restored afterwards. The chord waits for the user to let go of the
// shortcut's keys; when they stay down, nothing is copied and the text is empty.
SelectedText getSelectedText(Platform& platform);

}  // namespace parlex::os
