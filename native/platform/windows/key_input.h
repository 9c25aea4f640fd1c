#pragma once

#include <windows.h>

#include <string_view>
#include <vector>

#include "platform/keyboard.h"

// Synthetic keyboard input as SendInput takes it. Every event carries kParlexInput, by which the
// shortcut hook knows Parlex's own input from the user's.
namespace parlex::os {

inline constexpr ULONG_PTR kParlexInput = 0x50524C58;  // "PRLX"

INPUT keyInput(WORD virtualKey, bool up);

// The modifiers' virtual keys: Control, Shift, Alt (Menu), Super (the left Windows key).
std::vector<WORD> modifierKeys(Modifier modifiers);

// The chord's modifiers down, its key down and up, the modifiers up.
std::vector<INPUT> chordInputs(const Chord& chord);

// `text` typed as Unicode key events, each character down and up. The two halves of a surrogate
// pair follow each other, and `maxEvents` events at most go in one batch without ever splitting a
// pair between two batches. Newlines are the Enter key (CR LF counts once) and tabs the Tab key;
// other control characters are left out.
std::vector<std::vector<INPUT>> textInputs(std::wstring_view text, std::size_t maxEvents);

}  // namespace parlex::os
