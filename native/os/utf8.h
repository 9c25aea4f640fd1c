#pragma once

#include <string>
#include <string_view>

namespace parlex::os {

// Reads the code point that starts at `offset` and moves `offset` past it. An invalid, overlong
// or truncated sequence, or an encoded surrogate, reads as one U+FFFD.
char32_t nextCodePoint(std::string_view text, std::size_t& offset);

// Decodes UTF-8 into code points, invalid sequences as U+FFFD; decoding never fails.
std::u32string decodeUtf8(std::string_view text);
// `text` with every invalid sequence replaced by U+FFFD; valid text comes back unchanged.
std::string sanitizeUtf8(std::string_view text);

void appendUtf8(std::string& out, char32_t codePoint);
std::string encodeUtf8(std::u32string_view codePoints);

}  // namespace parlex::os
