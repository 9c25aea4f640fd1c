#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Text as Windows hands it over: UTF-16 in wchar_t units.
namespace parlex::os {

// Invalid UTF-8 becomes U+FFFD.
std::wstring toUtf16(std::string_view utf8);
// Unpaired surrogates become U+FFFD.
std::string fromUtf16(std::wstring_view utf16);

// The number of UTF-16 units that the first `codePoints` code points of `text` take (all of them
// when it has fewer).
std::size_t unitsOfCodePoints(std::wstring_view text, std::size_t codePoints);
// The number of code points in `text`, a surrogate pair counting once.
std::size_t codePointCount(std::wstring_view text);

}  // namespace parlex::os
