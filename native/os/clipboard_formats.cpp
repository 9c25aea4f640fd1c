/*
 * Builds the format list for a written text and converts between UTF-8 and Latin-1, one code point
 * at a time through utf8.h.
 */
#include "clipboard_formats.h"

#include "utf8.h"

namespace parlex::os {

std::vector<std::pair<std::string, std::string>> textFormats(const std::string& text, Latin1Copy latin1) {
    std::vector<std::pair<std::string, std::string>> formats;
    formats.reserve(4);
    for (std::string_view name : {kUtf8Format, kMimeUtf8Format, kTextFormat}) {
        formats.emplace_back(name, text);
    }
    if (latin1 == Latin1Copy::Offered) formats.emplace_back(kLatin1Format, utf8ToLatin1(text));
    return formats;
}

std::string latin1ToUtf8(std::string_view latin1) {
    std::string out;
    out.reserve(latin1.size());
    // Without the unsigned cast, byte 0xE9 would, where char is signed, widen to 0xFFFFFFE9 and be
    // appended as U+FFFD instead of U+00E9.
    for (char c : latin1) appendUtf8(out, static_cast<unsigned char>(c));
    return out;
}

std::string utf8ToLatin1(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t offset = 0; offset < utf8.size();) {
        const char32_t cp = nextCodePoint(utf8, offset);
        out.push_back(cp <= 0xFF ? static_cast<char>(cp) : '?');
    }
    return out;
}

}  // namespace parlex::os
