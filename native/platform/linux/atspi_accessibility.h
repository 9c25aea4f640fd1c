#pragma once

#include "platform/accessibility.h"
#include "platform/desktop.h"

namespace parlex::os {

// The accessibility layer of the Linux desktop, AT-SPI 2 through libatspi. The focused control is
// looked for in the application that owns the foreground window (matched by process id), inside
// its active window. libatspi is not thread-safe: use this from one thread (the main thread).
// Every call to an application gives up after 2 s.
class AtspiAccessibility : public Accessibility {
public:
    explicit AtspiAccessibility(Desktop& desktop);

    std::unique_ptr<TextField> focusedTextField() override;

private:
    Desktop& desktop_;
    bool available_;
};

}  // namespace parlex::os
