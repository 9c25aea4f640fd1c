#pragma once

#include <optional>
#include <string>

#include "platform/keys.h"

namespace parlex::os {

// `chord` in the accelerator syntax of the desktop portal's global shortcuts: its modifiers in
// capitals (CTRL, SHIFT, ALT, LOGO), then the key's symbol name, joined by "+"
// ("CTRL+SHIFT+space", "ALT+F5", "LOGO+eacute"); nullopt for a key without a symbol.
std::optional<std::string> portalTrigger(const KeyChord& chord);

}  // namespace parlex::os
