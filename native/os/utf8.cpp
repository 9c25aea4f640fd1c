/*
 * Decodes, repairs and encodes UTF-8. All decoding goes through nextCodePoint, which checks
 * validity and advances the caller's offset by at least one byte, so loops over a text end. All
 * encoding goes through appendUtf8, so neither direction lets a surrogate or a value above
 * 0x10FFFF through.
 */
#include "utf8.h"

namespace parlex::os {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr std::string_view kEncodedReplacement = "\xEF\xBF\xBD";

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

// `offset` must be below text.size(), since the lead byte is read unchecked.
char32_t nextCodePoint(std::string_view text, std::size_t& offset) {
    const auto lead = static_cast<unsigned char>(text[offset]);
    if (lead < 0x80) {
        ++offset;
        return lead;
    }
    int length = 0;
    char32_t cp = 0;
    // The smallest code point that needs this length. C0 AF decodes to 0x2F, below 0x80, and is
    // rejected as overlong.
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, cp = lead & 0x07, minimum = 0x10000;
    } else {
        // A stray continuation byte or a lead from 0xF8 up: skipping one byte keeps the caller's
        // loop moving.
        ++offset;
        return kReplacement;
    }
    int consumed = 1;
    // Stops before a byte that does not continue the sequence, leaving it for the next call: E2 82
    // 41 gives U+FFFD, then 'A'. The complete E2 82 AC builds 0x2, 0x82, 0x20AC.
    while (consumed < length && offset + consumed < text.size() &&
           isContinuation(static_cast<unsigned char>(text[offset + consumed]))) {
        cp = (cp << 6) | (static_cast<unsigned char>(text[offset + consumed]) & 0x3F);
        ++consumed;
    }
    offset += consumed;
    const bool valid = consumed == length && cp >= minimum && cp <= 0x10FFFF &&
                       !(cp >= 0xD800 && cp <= 0xDFFF);
    return valid ? cp : kReplacement;
}

std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t offset = 0; offset < text.size();) out.push_back(nextCodePoint(text, offset));
    return out;
}

std::string sanitizeUtf8(std::string_view text) {
    bool valid = true;
    for (std::size_t offset = 0; offset < text.size() && valid;) {
        const std::size_t start = offset;
        // U+FFFD may also be genuine text, so it counts as invalid only if the bytes read are not
        // its own encoding, EF BF BD.
        valid = nextCodePoint(text, offset) != kReplacement ||
                text.substr(start, offset - start) == kEncodedReplacement;
    }
    return valid ? std::string(text) : encodeUtf8(decodeUtf8(text));
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string encodeUtf8(std::u32string_view codePoints) {
    std::string out;
    out.reserve(codePoints.size());
    for (char32_t cp : codePoints) appendUtf8(out, cp);
    return out;
}

}  // namespace parlex::os
