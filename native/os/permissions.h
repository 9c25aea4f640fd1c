#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace parlex::os {

// What this desktop can tell about the facilities behind each permission kind. Every answer is a
// real look at the desktop: nothing is reported as available without being checked.
class PermissionProbe {
public:
    virtual ~PermissionProbe() = default;

    // The accessibility bus is switched on, so applications expose their text controls.
    virtual bool accessibilityEnabled() = 0;
    // Asks the accessibility bus to switch on; false when no accessibility service answers.
    virtual bool enableAccessibility() = 0;
    // The session lets this program grab keys system-wide.
    virtual bool globalShortcutsAvailable() = 0;
    // Parlex's own pages are allowed to capture audio.
    virtual bool audioCaptureAllowed() = 0;
    // A notification service answers on the session bus.
    virtual bool notificationServiceAvailable() = 0;
};

// Permission kinds: accessibility, input_monitoring, microphone, notifications. Statuses are
// "granted" when the facility behind the kind is there, else "not_determined"; any other kind
// (compared exactly) is "not_determined". "denied" only ever comes from the front end.

std::string checkPermission(PermissionProbe& probe, std::string_view kind);
// Switches the accessibility bus on where it is off; the other kinds cannot be granted from here,
// so they answer as checkPermission does.
std::string requestPermission(PermissionProbe& probe, std::string_view kind);
// Every kind with its status, in kind order.
std::vector<std::pair<std::string, std::string>> checkAllPermissions(PermissionProbe& probe);

}  // namespace parlex::os
