#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace parlex::os {

// Between writing the text and the paste chord.
inline constexpr int kPasteSettleMs = 40;
// Between the paste chord and giving the clipboard back: the target fetches the text within it.
inline constexpr int kPasteCompletionMs = 120;
inline constexpr Chord kPasteChord{Modifier::Control, ChordKey::V};

// The clipboard's text: nullopt when nobody holds text there, "" for held empty text.
std::optional<std::string> clipboardReadText(Platform& platform);
// Puts `text` on the clipboard; silent on failure.
void clipboardWriteText(Platform& platform, const std::string& text);

// Pastes `text` into the focused window through the given selections (the chord decides which one
// the target reads: Control+V the clipboard, Shift+Insert in terminals PRIMARY). Every format of each
// selection is saved, `text` is written to each, the chord is sent, and then each selection gets its
// saved contents back, unless another program has taken it in the meantime: its newer contents stay.
// A selection that had no owner keeps `text`.
// When by the time the chord is due we do not hold every selection (the write failed, or another
// program took one), no chord is sent: it would paste something else. The paste then starts over,
// from the newer contents, a few times; false when it never got through.
// Also false when the chord was not sent because the user kept a key down.
bool pasteViaClipboard(Platform& platform, const std::string& text, Chord chord = kPasteChord,
                       const std::vector<Selection>& selections = {Selection::Clipboard});

}  // namespace parlex::os
