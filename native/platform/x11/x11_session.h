#pragma once

#include "platform/session.h"

namespace parlex::os {

// The X11 session: its end is the loss of the X server. Both Parlex's own connections and the
// toolkit's report it; the toolkit's X11 plugin would otherwise end the process itself from inside
// the event loop when its connection breaks, tearing static objects down under the running
// application.
class X11Session : public Session {
public:
    void onDisplayLost(void (*lost)()) override;
};

}  // namespace parlex::os
