/*
 * Opens and closes X connections under process-wide error handlers, with one lost flag and one
 * callback shared by all connections. Once any connection breaks the flag stays set, and
 * closeX11Display and x11ConnectionLost go by it.
 */
#include "x11_display.h"

#include <X11/Xlib.h>

#include <atomic>
#include <cstdio>
#include <mutex>

namespace parlex::os {

namespace {

std::atomic<bool> lostConnection{false};
std::atomic<void (*)()> lostHandler{nullptr};

int ignoreXError(Display*, XErrorEvent*) { return 0; }

// Xlib calls this, then the connection's exit handler, when a connection breaks.
int noteBrokenConnection(Display*) { return 0; }

void connectionBroke(Display*, void*) {
    // exchange returns the previous value, so if several connections break, even on different
    // threads, only the first gets past here.
    if (lostConnection.exchange(true)) return;
    std::fprintf(stderr, "The connection to the X server is lost.\n");
    if (auto* lost = lostHandler.load()) lost();
}

void installHandlers() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Must run before the first XOpenDisplay.
        XInitThreads();
        XSetErrorHandler(ignoreXError);
        XSetIOErrorHandler(noteBrokenConnection);
    });
}

}  // namespace

Display* openX11Display() {
    installHandlers();
    Display* display = XOpenDisplay(nullptr);
    if (display) XSetIOErrorExitHandler(display, connectionBroke, nullptr);
    return display;
}

void closeX11Display(Display* display) {
    if (!lostConnection) XCloseDisplay(display);
}

void onX11ConnectionLost(void (*lost)()) {
    lostHandler = lost;
}

bool x11ConnectionLost() {
    return lostConnection;
}

}  // namespace parlex::os
