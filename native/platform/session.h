#pragma once

namespace parlex::os {

// The desktop session Parlex runs in.
class Session {
public:
    virtual ~Session() = default;

    // Runs `lost` once, from whichever thread notices, when the connection to the display breaks:
    // the session is over. The toolkit's own connection included, which then leaves the event loop
    // instead of ending the process. Call once the toolkit's application object exists.
    virtual void onDisplayLost(void (*lost)()) = 0;
};

}  // namespace parlex::os
