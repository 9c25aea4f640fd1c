#pragma once

#include "os/system_clock.h"
#include "platform/platform.h"
#include "uia_accessibility.h"
#include "windows_clipboard.h"
#include "windows_desktop.h"
#include "windows_keyboard.h"

namespace parlex::os {

// The text bridge's services on Windows, for the thread that makes them.
class WindowsTextServices : public TextServices {
public:
    Platform& platform() override { return platform_; }

private:
    WindowsClipboard clipboard_;
    WindowsKeyboard keyboard_;
    WindowsDesktop desktop_;
    UiaAccessibility accessibility_;
    SystemClock clock_;
    Platform platform_{clipboard_, keyboard_, desktop_, accessibility_, clock_};
};

}  // namespace parlex::os
