#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace parlex::os {

// Permission kinds: accessibility, input_monitoring, microphone, notifications. Statuses are
// "granted" and "not_determined" here; "denied" only ever comes from the front end.

// "granted" for one of the kinds (exact, case-sensitive), "not_determined" for any other string.
std::string checkPermission(std::string_view kind);
// The same answer as checkPermission; nothing is asked of the user and nothing changes.
std::string requestPermission(std::string_view kind);
// Every kind with its status, in kind order.
std::vector<std::pair<std::string, std::string>> checkAllPermissions();

}  // namespace parlex::os
