#pragma once

#include "platform/accessibility_switch.h"

namespace parlex::os {

// The switch of the accessibility bus service on the session bus (org.a11y.Status.IsEnabled):
// applications started while it is on (Qt ones in particular) expose their controls. Each call
// talks to the service on a private connection of its own, from any thread; a desktop without
// the service answers false.
class AtspiBusSwitch : public AccessibilitySwitch {
public:
    bool enabled() override;
    bool enable() override;
};

}  // namespace parlex::os
