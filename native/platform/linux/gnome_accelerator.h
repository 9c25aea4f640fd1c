#pragma once

#include <optional>
#include <string>

#include "platform/keys.h"

namespace parlex::os {

// `chord` in the accelerator syntax of GNOME's keyboard settings: its modifiers in angle brackets,
// then the key's symbol name ("<Control><Shift>space", "<Alt>F5", "<Super>eacute"); nullopt for a
// key without a symbol.
std::optional<std::string> gnomeAccelerator(const KeyChord& chord);

}  // namespace parlex::os
