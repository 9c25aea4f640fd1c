#pragma once

#include <string>
#include <string_view>

#include "platform/desktop.h"

namespace parlex::os {

// The foreground application: its executable's full path, that executable's name and the
// foreground window's title. Every field is a string; what cannot be had is empty.
struct ActiveContext {
    std::string appIdentifier;
    std::string appName;
    std::string windowTitle;
};

// The last path component (after the last '/' or '\'), with ".exe" removed for as long as it ends
// with it (exact case).
std::string executableName(std::string_view path);

// Exact comparison except that ASCII letters match in either case.
bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b);

ActiveContext getActiveContext(Desktop& desktop);

// Brings the topmost visible window of the executable `appIdentifier` (compared ignoring ASCII
// case) to the front. False for the empty identifier, when no window matches, or when the window
// manager did not make it active.
bool activateApp(Desktop& desktop, std::string_view appIdentifier);

}  // namespace parlex::os
