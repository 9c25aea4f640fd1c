#pragma once

namespace parlex::os {

// Sets org.a11y.Status.IsEnabled on the session bus's accessibility bus service, so that
// applications started from now on (Qt ones in particular) expose their controls. Called at
// start-up and when the user asks for the accessibility permission. True when the bus accepted
// the setting; a desktop without the service gives false.
bool enableAccessibilityBus();

// Reads org.a11y.Status.IsEnabled; false when it is off or no accessibility service answers.
bool accessibilityBusEnabled();

}  // namespace parlex::os
