/*
 * Parses version text into numbers and pre-release identifiers and orders the results by Semantic
 * Versioning precedence. Parsing peels the text from the right: build data first, then the
 * pre-release, then exactly three numbers. One malformed part makes the whole version unreadable,
 * and isNewerVersion then answers false without comparing.
 */
#include "updates/version_order.h"

#include <algorithm>
#include <charconv>

namespace parlex::updates {

namespace {

bool isDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A numeric part: digits without a leading zero (other than "0" itself), within 64 bits.
std::optional<std::uint64_t> numericPart(std::string_view text) {
    if (!isDigits(text) || (text.size() > 1 && text.front() == '0')) return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A value beyond 64 bits is reported as an error, so 18446744073709551616 is unreadable rather
    // than wrapped.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Keeps empty parts: "1..3" gives "1", "" and "3", and empty text gives one empty part.
// parseVersion relies on this to refuse stray separators. The views point into `text` and must not
// outlive it.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

bool isIdentifier(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
    });
}

int compareIdentifiers(const std::string& a, const std::string& b) {
    const bool aNumeric = isDigits(a);
    const bool bNumeric = isDigits(b);
    if (aNumeric && bNumeric) {
        // Parsed numbers have no leading zeros, so the longer one is larger ("9" before "10") and
        // equal lengths can be compared as text.
        if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
        return a.compare(b);
    }
    if (aNumeric != bNumeric) return aNumeric ? -1 : 1;
    return a.compare(b);
}

}  // namespace

std::optional<Version> parseVersion(std::string_view text) {
    // Build data is cut off first because it may hold a hyphen: in "1.2.3+a-b" the dash must not
    // start a pre-release.
    if (const std::size_t plus = text.find('+'); plus != std::string_view::npos) {
        for (std::string_view part : split(text.substr(plus + 1), '.')) {
            if (!isIdentifier(part)) return std::nullopt;
        }
        text = text.substr(0, plus);
    }
    Version version;
    // Only the first dash separates, so "1.0.0-x-y" has the single identifier "x-y".
    if (const std::size_t dash = text.find('-'); dash != std::string_view::npos) {
        for (std::string_view part : split(text.substr(dash + 1), '.')) {
            if (!isIdentifier(part) || (isDigits(part) && !numericPart(part))) return std::nullopt;
            version.prerelease.emplace_back(part);
        }
        text = text.substr(0, dash);
    }
    const std::vector<std::string_view> numbers = split(text, '.');
    if (numbers.size() != 3) return std::nullopt;
    const auto major = numericPart(numbers[0]);
    const auto minor = numericPart(numbers[1]);
    const auto patch = numericPart(numbers[2]);
    if (!major || !minor || !patch) return std::nullopt;
    version.major = *major;
    version.minor = *minor;
    version.patch = *patch;
    return version;
}

int compareVersions(const Version& a, const Version& b) {
    for (const auto& [x, y] : {std::pair{a.major, b.major}, {a.minor, b.minor}, {a.patch, b.patch}}) {
        if (x != y) return x < y ? -1 : 1;
    }
    // A release comes after its own pre-releases.
    if (a.prerelease.empty() != b.prerelease.empty()) return a.prerelease.empty() ? 1 : -1;
    const std::size_t common = std::min(a.prerelease.size(), b.prerelease.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (const int order = compareIdentifiers(a.prerelease[i], b.prerelease[i]); order != 0) return order < 0 ? -1 : 1;
    }
    if (a.prerelease.size() == b.prerelease.size()) return 0;
    // When the shared identifiers are equal the longer list comes later: 1.0.0-rc is before
    // 1.0.0-rc.1.
    return a.prerelease.size() < b.prerelease.size() ? -1 : 1;
}

bool isNewerVersion(std::string_view candidate, std::string_view current) {
    const auto a = parseVersion(candidate);
    const auto b = parseVersion(current);
    return a && b && compareVersions(*a, *b) > 0;
}

}  // namespace parlex::updates
