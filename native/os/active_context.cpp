/*
 * Describes the foreground window and brings an application's window to the front, both through
 * the given Desktop.
 */
#include "active_context.h"

#include <algorithm>

namespace parlex::os {

namespace {

// Leaves bytes outside A to Z alone, so the result does not depend on the locale.
char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string executableName(std::string_view path) {
    // Accepts both separators: "/usr/bin/foo" gives "foo", and a path without one is taken whole.
    const std::size_t slash = path.find_last_of("/\\");
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    constexpr std::string_view exe = ".exe";
    while (name.ends_with(exe)) name.remove_suffix(exe.size());
    return std::string(name);
}

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

ActiveContext getActiveContext(Desktop& desktop) {
    const auto window = desktop.activeWindow();
    if (!window) return {};
    return {window->exePath, executableName(window->exePath), window->title};
}

bool activateApp(Desktop& desktop, std::string_view appIdentifier) {
    // An empty identifier would otherwise match a window whose path is empty.
    if (appIdentifier.empty()) return false;
    for (const WindowInfo& window : desktop.visibleWindowsTopFirst()) {
        // Compares the full path, not the short name. The topmost match decides: if it cannot be
        // activated, no other window is tried.
        if (equalsIgnoringAsciiCase(window.exePath, appIdentifier)) return desktop.activate(window.id);
    }
    return false;
}

}  // namespace parlex::os
