#pragma once

namespace parlex::os {

// Whether the desktop's applications expose their controls to assistive technology, Parlex's text
// bridge included.
class AccessibilitySwitch {
public:
    virtual ~AccessibilitySwitch() = default;

    virtual bool enabled() = 0;
    // Asks the desktop to turn it on for the applications started from now on; false when nothing
    // answers.
    virtual bool enable() = 0;
};

}  // namespace parlex::os
