#pragma once

#include "platform/desktop.h"

namespace parlex::os {

// True for a terminal emulator's window, recognised by its executable's name or by its window
// class or instance name (lower-cased). Terminals take a paste as Shift+Insert, read Ctrl+V as a
// literal character and Ctrl+C as an interrupt.
bool isTerminal(const WindowInfo& window);

}  // namespace parlex::os
