#include "platform/clipboard.h"

#include <string_view>

#include "os/clipboard_formats.h"
#include "os/utf8.h"

namespace parlex::os {

// Text from another program is cut at the first NUL, and invalid UTF-8 becomes U+FFFD; STRING is
// Latin-1.
std::optional<std::string> ClipboardContents::text() const {
    if (!present) return std::nullopt;
    for (std::string_view name : {kUtf8Format, kMimeUtf8Format, kTextFormat, kLatin1Format}) {
        for (const auto& [format, data] : formats) {
            if (format != name) continue;
            const std::string_view text = std::string_view(data).substr(0, data.find('\0'));
            return name == kLatin1Format ? latin1ToUtf8(text) : sanitizeUtf8(text);
        }
    }
    return std::nullopt;
}

}  // namespace parlex::os
