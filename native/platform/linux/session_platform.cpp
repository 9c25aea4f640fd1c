#include "platform/platform.h"
#include "platform/x11/x11_platform.h"

namespace parlex::os {

std::unique_ptr<DesktopPlatform> makeDesktopPlatform() {
    return std::make_unique<X11Platform>();
}

}  // namespace parlex::os
