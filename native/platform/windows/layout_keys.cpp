/*
 * Picks a display name for each key from its characters, preferring a digit on either level over
 * the letter or sign.
 */
#include "layout_keys.h"

namespace parlex::os {

namespace {

bool isAsciiDigit(const std::string& text) { return text.size() == 1 && text[0] >= '0' && text[0] <= '9'; }

}  // namespace

std::vector<LayoutKey> namedLayoutKeys(const std::vector<std::vector<std::string>>& levels,
                                       std::string (*upper)(const std::string&)) {
    std::vector<LayoutKey> keys;
    for (const auto& symbols : levels) {
        LayoutKey key{{}, symbols};
        const std::string plain = symbols.empty() ? std::string() : symbols[0];
        const std::string shifted = symbols.size() > 1 ? symbols[1] : std::string();
        if (isAsciiDigit(plain)) {
            key.name = plain;
        } else if (isAsciiDigit(shifted)) {
            // On a French layout, the key typing "&" plain and "1" shifted is named "1".
            key.name = shifted;
        } else if (!plain.empty() && plain != " ") {
            const std::string upperCase = upper(plain);
            // Where upper case yields no single character, as for "ß", the plain character stays
            // the name.
            key.name = upperCase.empty() ? plain : upperCase;
        }
        if (!key.name.empty()) keys.push_back(std::move(key));
    }
    return keys;
}

}  // namespace parlex::os
