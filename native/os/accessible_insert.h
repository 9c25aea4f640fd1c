#pragma once

#include <string>

#include "platform/accessibility.h"

namespace parlex::os {

// What a write through the accessibility layer provably did, judged by reading the field back.
enum class AccessibleWrite {
    Done,       // the field holds exactly its old text with the new text at the caret or selection
    Untouched,  // nothing changed: the field refused, ignored or could not take the write
    Altered,    // the field changed, but not into the expected text (or could not be read back)
};

// Writes `text` at the field's caret, replacing its first selected range when there is one, and
// leaves the caret after the new text. The rest of the field's text is never touched: the text is
// inserted at the selection's end first and the selected range deleted afterwards, so a field
// that takes the insertion but not the deletion keeps everything the user wrote.
AccessibleWrite writeAtCaret(TextField& field, const std::string& text);

}  // namespace parlex::os
