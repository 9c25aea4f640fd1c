#pragma once

#include <optional>
#include <string>

#include "platform/keys.h"

namespace parlex::os {

// The key's symbol name, as desktops' keyboard settings write keys: "space", "Page_Up", "F5", "k",
// "slash", "eacute", "U4E2D"; nullopt for a character without a key symbol.
std::optional<std::string> keySymbolName(const Key& key);

}  // namespace parlex::os
