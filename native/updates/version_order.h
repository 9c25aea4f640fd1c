#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace parlex::updates {

// A release version written MAJOR.MINOR.PATCH, with an optional pre-release after "-" and build
// data after "+" (the build data plays no part in the order).
struct Version {
    std::uint64_t major = 0;
    std::uint64_t minor = 0;
    std::uint64_t patch = 0;
    std::vector<std::string> prerelease;
};

std::optional<Version> parseVersion(std::string_view text);

// Negative, zero or positive as `a` comes before, equals or comes after `b`.
int compareVersions(const Version& a, const Version& b);

// Whether `candidate` is a version that comes after `current`; false when either cannot be read.
bool isNewerVersion(std::string_view candidate, std::string_view current);

}  // namespace parlex::updates
