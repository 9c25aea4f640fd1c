#pragma once

namespace parlex::os {

// Sets org.a11y.Status.IsEnabled on the session bus's accessibility bus service, so that
// applications started from now on (Qt ones in particular) expose their controls. Call once at
// start-up. True when the bus accepted the setting; a desktop without the service gives false.
bool enableAccessibilityBus();

}  // namespace parlex::os
