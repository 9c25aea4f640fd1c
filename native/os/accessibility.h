#pragma once

#include <memory>
#include <optional>
#include <string>

namespace parlex::os {

// The text control that has the keyboard focus, as the accessibility layer exposes it.
// Offsets are in characters (Unicode code points).
class TextField {
public:
    virtual ~TextField() = default;

    virtual bool editable() = 0;
    virtual std::optional<std::string> text() = 0;
    virtual int caret() = 0;
    // The first selected range as (start, end), nullopt when nothing is selected.
    virtual std::optional<std::pair<int, int>> selection() = 0;
    virtual bool insertText(int offset, const std::string& text) = 0;
    virtual bool deleteText(int start, int end) = 0;
    virtual std::optional<std::string> selectedText() = 0;
};

class Accessibility {
public:
    virtual ~Accessibility() = default;

    // The focused text control of the foreground application, nullptr when there is none or the
    // accessibility layer is unavailable.
    virtual std::unique_ptr<TextField> focusedTextField() = 0;
};

}  // namespace parlex::os
