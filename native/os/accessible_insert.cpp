/*
 * Writes into a text field through accessibility calls and trusts only what the field contains
 * afterwards. The text is read before the write and after each step, then compared with the
 * expected result.
 */
#include "accessible_insert.h"

#include <algorithm>
#include <optional>

#include "utf8.h"

namespace parlex::os {

namespace {

// Decodes to code points because the field's offsets count characters: "é" is two bytes in UTF-8
// but one position here.
std::optional<std::u32string> readBack(TextField& field) {
    auto text = field.text();
    if (!text) return std::nullopt;
    return decodeUtf8(*text);
}

// Replaces [start, end): "hello" with 1, 3 and "X" gives "hXlo". `end` must not exceed the length,
// or substr() throws.
std::u32string splice(const std::u32string& text, std::size_t start, std::size_t end,
                      const std::u32string& insert) {
    return text.substr(0, start) + insert + text.substr(end);
}

}  // namespace

AccessibleWrite writeAtCaret(TextField& field, const std::string& text) {
    if (!field.editable()) return AccessibleWrite::Untouched;
    const auto before = readBack(field);
    if (!before) return AccessibleWrite::Untouched;

    int start = 0;
    int end = 0;
    // The ends may come in either order; an empty range is treated as a plain caret.
    if (const auto selection = field.selection(); selection && selection->first != selection->second) {
        start = std::min(selection->first, selection->second);
        end = std::max(selection->first, selection->second);
    } else {
        start = end = field.caret();
    }
    if (start < 0 || static_cast<std::size_t>(end) > before->size()) return AccessibleWrite::Untouched;

    const std::u32string inserted = decodeUtf8(text);
    const auto s = static_cast<std::size_t>(start);
    const auto e = static_cast<std::size_t>(end);

    if (!inserted.empty()) {
        // With 6 to 11 selected in "hello world", inserting "there" at 11 gives "hello
        // worldthere"; deleting 6 to 11 then leaves "hello there". The insertion lies behind the
        // range, so its offsets stay valid.
        field.insertText(end, text);
        const auto afterInsert = readBack(field);
        if (afterInsert == before) return AccessibleWrite::Untouched;
        if (afterInsert != splice(*before, e, e, inserted)) return AccessibleWrite::Altered;
    }
    if (s < e) {
        field.deleteText(start, end);
        const auto afterDelete = readBack(field);
        // Once text has been inserted, a failed deletion leaves the field changed, so Untouched is
        // possible only for an empty text.
        if (inserted.empty() && afterDelete == before) return AccessibleWrite::Untouched;
        if (afterDelete != splice(*before, s, e, inserted)) return AccessibleWrite::Altered;
    }
    field.setCaret(start + static_cast<int>(inserted.size()));
    return AccessibleWrite::Done;
}

}  // namespace parlex::os
