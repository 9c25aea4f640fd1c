#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace parlex::os {

// The text control that has the keyboard focus, as the accessibility layer exposes it.
// Offsets are in characters (Unicode code points).
class TextField {
public:
    virtual ~TextField() = default;

    // The control accepts edits (an editable-text interface and the editable state).
    virtual bool editable() = 0;
    // The whole text, nullopt when it cannot be read.
    virtual std::optional<std::string> text() = 0;
    // The caret offset, -1 when unknown.
    virtual int caret() = 0;
    // The first selected range as (start, end), nullopt when nothing is selected.
    virtual std::optional<std::pair<int, int>> selection() = 0;
    // The write calls report what the control answered, which does not prove that anything changed.
    virtual bool insertText(int offset, const std::string& text) = 0;
    virtual bool deleteText(int start, int end) = 0;
    // Moves the caret to `offset`, clearing the selection.
    virtual bool setCaret(int offset) = 0;
    // The text of the first selected range, nullopt when nothing is selected.
    virtual std::optional<std::string> selectedText() = 0;
};

class Accessibility {
public:
    virtual ~Accessibility() = default;

    // The focused text control of the foreground application, nullptr when there is none or the
    // accessibility layer is unavailable. A control that is not editable is still returned (its
    // selection can be read).
    virtual std::unique_ptr<TextField> focusedTextField() = 0;
};

}  // namespace parlex::os
