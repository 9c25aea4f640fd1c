#pragma once

struct _XDisplay;

namespace parlex::os {

// Opens a connection of its own to the display named by DISPLAY; nullptr when there is none.
// The first call makes Xlib safe for threads and installs the process-wide X error handler, which
// ignores protocol errors: Xlib's default handler ends the process on errors as ordinary as a
// window that vanished between two requests. Each connection is used by one thread only.
_XDisplay* openX11Display();

}  // namespace parlex::os
