#pragma once

#include <optional>

#include "platform/keys.h"

namespace parlex::os {

// `chord` as KDE's global shortcuts service writes a key: the toolkit's key code of the main key
// (the upper-case character for a key that types one, as the toolkit names letters) with the
// modifiers' bits; nullopt for a chord without a main key.
std::optional<int> kdeKeyCode(const KeyChord& chord);

}  // namespace parlex::os
