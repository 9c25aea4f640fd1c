/*
 * Converts text between UTF-8 and UTF-16 and measures UTF-16 text in code points. Both conversions
 * walk their input one code point at a time. On the UTF-16 side unitsAt sets the length of each
 * step, so decoding, counting and offset lookup agree on what a pair is, and an unpaired surrogate
 * counts as one code point.
 */
#include "utf16.h"

#include "os/utf8.h"

namespace parlex::os {

namespace {

bool isHigh(wchar_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLow(wchar_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The length of the code point that starts at `offset`: 2 for a surrogate pair, else 1.
std::size_t unitsAt(std::wstring_view text, std::size_t offset) {
    return isHigh(text[offset]) && offset + 1 < text.size() && isLow(text[offset + 1]) ? 2 : 1;
}

}  // namespace

std::wstring toUtf16(std::string_view utf8) {
    std::wstring out;
    // Valid UTF-8 never needs more UTF-16 units than it has bytes.
    out.reserve(utf8.size());
    for (std::size_t offset = 0; offset < utf8.size();) {
        const char32_t cp = nextCodePoint(utf8, offset);
        if (cp < 0x10000) {
            out.push_back(static_cast<wchar_t>(cp));
        } else {
            // U+1F600 leaves 0xF600 after the subtraction: the upper bits 0x3D give 0xD83D, the
            // lower ten bits 0x200 give 0xDE00.
            out.push_back(static_cast<wchar_t>(0xD800 + ((cp - 0x10000) >> 10)));
            out.push_back(static_cast<wchar_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        }
    }
    return out;
}

std::string fromUtf16(std::wstring_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t offset = 0; offset < utf16.size();) {
        const std::size_t length = unitsAt(utf16, offset);
        const auto unit = static_cast<char32_t>(utf16[offset]);
        if (length == 2) {
            const auto low = static_cast<char32_t>(utf16[offset + 1]);
            appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        } else {
            // appendUtf8 writes U+FFFD for a lone surrogate.
            appendUtf8(out, unit);
        }
        offset += length;
    }
    return out;
}

std::size_t unitsOfCodePoints(std::wstring_view text, std::size_t codePoints) {
    std::size_t offset = 0;
    for (std::size_t counted = 0; counted < codePoints && offset < text.size(); ++counted) {
        // Steps over whole pairs: two code points of "a", U+1F600, "b" end at offset 3.
        offset += unitsAt(text, offset);
    }
    return offset;
}

std::size_t codePointCount(std::wstring_view text) {
    std::size_t count = 0;
    for (std::size_t offset = 0; offset < text.size(); offset += unitsAt(text, offset)) ++count;
    return count;
}

}  // namespace parlex::os
