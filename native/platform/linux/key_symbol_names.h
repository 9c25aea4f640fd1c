#pragma once

#include <optional>
#include <string>

#include "platform/keys.h"

namespace parlex::os {

// The name of the key symbol that `key` types, as the desktops' accelerator syntaxes write keys:
// "space", "Return", "Page_Down", "F5", "k", "slash", "eacute", "U4E2D"; nullopt for a character
// without a key symbol.
std::optional<std::string> keySymbolName(const Key& key);

}  // namespace parlex::os
