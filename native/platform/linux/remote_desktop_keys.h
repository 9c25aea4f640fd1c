#pragma once

#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "remote_desktop_portal.h"

namespace parlex::os {

// The strokes of a chord: its modifiers go down (Control, Shift, Alt, Super), the key goes down and
// up, the modifiers come up in reverse order.
std::vector<KeyStroke> strokesOf(const Chord& chord);

// The strokes that type `text` (UTF-8), one key down and up per character: newlines as Return, tabs
// as Tab, every other character by its own key symbol, which the desktop types with whatever key
// and level of the user's layout carries it.
std::vector<KeyStroke> strokesOf(const std::string& text);

}  // namespace parlex::os
