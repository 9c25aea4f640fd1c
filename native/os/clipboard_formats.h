#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/clipboard.h"

// Text formats on the clipboard, named as X11 selection targets name them.
namespace parlex::os {

inline constexpr std::string_view kUtf8Format = "UTF8_STRING";
inline constexpr std::string_view kMimeUtf8Format = "text/plain;charset=utf-8";
inline constexpr std::string_view kTextFormat = "TEXT";
inline constexpr std::string_view kLatin1Format = "STRING";

// Whether a written text is offered as STRING too. A Wayland compositor offers Xwayland's STRING to
// Wayland applications as text/plain, which some of them (browsers) prefer and read as UTF-8: there
// a Latin-1 copy turns every character past ASCII into another.
enum class Latin1Copy { Offered, Omitted };

// The formats a written text is offered in: UTF-8 under every UTF-8 name, Latin-1 (with '?' for
// characters outside it) as STRING unless omitted.
std::vector<std::pair<std::string, std::string>> textFormats(const std::string& text,
                                                             Latin1Copy latin1 = Latin1Copy::Offered);

std::string latin1ToUtf8(std::string_view latin1);
std::string utf8ToLatin1(std::string_view utf8);

}  // namespace parlex::os
