#pragma once

#include <string>

namespace parlex::os {

// `executable` as the first word of a command that the desktop splits into arguments as a shell
// would: a plain path stays as the user would type it, any other is quoted.
std::string commandWord(const std::string& executable);

}  // namespace parlex::os
