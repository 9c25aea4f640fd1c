#pragma once

#include <string>

namespace parlex::os {

// The full path of the executable that process `pid` runs, as the system reports it; empty when it
// cannot be had (no such process, or one of another user).
std::string executableOfProcess(int pid);

}  // namespace parlex::os
