#pragma once

#include <string>

namespace parlex::os {

// The applications on the accessibility bus, through libatspi: one thread only, each call to an
// application bounded as the accessibility layer's are.

// The process of the first application found with an active window; 0 when there is none.
int processWithActiveWindow();

// The title of the active window of the application with process `pid` (else of its first window
// that has one); empty when there is none.
std::string windowTitleOf(int pid);

}  // namespace parlex::os
