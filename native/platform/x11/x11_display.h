#pragma once

struct _XDisplay;

namespace parlex::os {

// Opens a connection of its own to the display named by DISPLAY; nullptr when there is none.
// The first call makes Xlib safe for threads and installs the process-wide X error handlers:
// protocol errors are ignored (Xlib's default handler ends the process on errors as ordinary as a
// window that vanished between two requests), and a connection that breaks (the X server went
// away, the session ended) no longer ends the process from whichever thread noticed it: the
// connection is marked lost and the handler given to onX11ConnectionLost runs, once. Each
// connection is used by one thread only.
_XDisplay* openX11Display();

// Closes a connection of ours. One that broke is left as it is: the call that found it broken
// keeps its lock, so closing it would wait forever, and the process is ending anyway.
void closeX11Display(_XDisplay* display);

// Runs `lost` (from the thread that noticed) the first time any connection breaks. `lost` must be
// safe to call from any thread.
void onX11ConnectionLost(void (*lost)());

// True once any connection to the X server has broken: the server is gone, and every connection
// with it.
bool x11ConnectionLost();

}  // namespace parlex::os
