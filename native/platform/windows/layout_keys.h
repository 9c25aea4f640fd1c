#pragma once

#include <string>
#include <vector>

#include "platform/shortcut_grabber.h"

namespace parlex::os {

// The keys that type characters, from each key's plain and shifted characters (UTF-8, empty where
// a level types nothing): named by a digit the key carries, else by its plain character in upper
// case (`upper` gives it, or an empty string where the upper case is no single character).
// Keys without a name (only space, or nothing) are left out.
std::vector<LayoutKey> namedLayoutKeys(const std::vector<std::vector<std::string>>& levels,
                                       std::string (*upper)(const std::string&));

}  // namespace parlex::os
