#pragma once

#include "accessibility.h"
#include "clipboard.h"
#include "clock.h"
#include "desktop.h"
#include "keyboard.h"

namespace parlex::os {

// The operating-system services the text bridge is built from: one implementation per platform
// (x11/) and a fake for tests (fake/).
struct Platform {
    Clipboard& clipboard;
    Keyboard& keyboard;
    Desktop& desktop;
    Accessibility& accessibility;
    Clock& clock;
};

}  // namespace parlex::os
