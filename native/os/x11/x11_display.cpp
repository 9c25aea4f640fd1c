/*
 * Opens X connections, first running the process-wide Xlib set-up exactly once, even when several
 * threads ask at once.
 */
#include "x11_display.h"

#include <X11/Xlib.h>

#include <mutex>

namespace parlex::os {

namespace {

int ignoreXError(Display*, XErrorEvent*) { return 0; }

}  // namespace

Display* openX11Display() {
    static std::once_flag once;
    std::call_once(once, [] {
        XInitThreads();
        XSetErrorHandler(ignoreXError);
    });
    return XOpenDisplay(nullptr);
}

}  // namespace parlex::os
