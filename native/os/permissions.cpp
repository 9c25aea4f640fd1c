/*
 * Turns the yes-or-no answers of a PermissionProbe into status strings. Nothing is cached, so each
 * check asks the probe again.
 */
#include "permissions.h"

namespace parlex::os {

namespace {

// Must agree with the names compared in checkPermission: a kind added only here would be listed as
// "not_determined".
constexpr std::string_view kKinds[] = {"accessibility", "input_monitoring", "microphone", "notifications"};

std::string status(bool available) { return available ? "granted" : "not_determined"; }

}  // namespace

std::string checkPermission(PermissionProbe& probe, std::string_view kind) {
    if (kind == "accessibility") return status(probe.accessibilityEnabled());
    if (kind == "input_monitoring") return status(probe.globalShortcutsAvailable());
    if (kind == "microphone") return status(probe.audioCaptureAllowed());
    if (kind == "notifications") return status(probe.notificationServiceAvailable());
    return status(false);
}

std::string requestPermission(PermissionProbe& probe, std::string_view kind) {
    // The result of enableAccessibility is not used: checkPermission asks again, so a switch that
    // was accepted without taking effect still reads "not_determined".
    if (kind == "accessibility" && !probe.accessibilityEnabled()) probe.enableAccessibility();
    return checkPermission(probe, kind);
}

std::vector<std::pair<std::string, std::string>> checkAllPermissions(PermissionProbe& probe) {
    std::vector<std::pair<std::string, std::string>> statuses;
    for (std::string_view kind : kKinds) statuses.emplace_back(kind, checkPermission(probe, kind));
    return statuses;
}

}  // namespace parlex::os
