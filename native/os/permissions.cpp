#include "permissions.h"

#include <algorithm>
#include <iterator>

namespace parlex::os {

namespace {

constexpr std::string_view kKinds[] = {"accessibility", "input_monitoring", "microphone", "notifications"};

}  // namespace

std::string checkPermission(std::string_view kind) {
    return std::ranges::find(kKinds, kind) != std::end(kKinds) ? "granted" : "not_determined";
}

std::string requestPermission(std::string_view kind) { return checkPermission(kind); }

std::vector<std::pair<std::string, std::string>> checkAllPermissions() {
    std::vector<std::pair<std::string, std::string>> statuses;
    for (std::string_view kind : kKinds) statuses.emplace_back(kind, checkPermission(kind));
    return statuses;
}

}  // namespace parlex::os
