/*
 * Decides whether a window belongs to a terminal emulator by looking up three of its names in a
 * fixed table. Each name is lower-cased and must then equal an entry as a whole. Insertion uses
 * the answer to choose the paste chord and selections, and reading a selection uses it to avoid
 * sending Ctrl+C, so a new table entry changes both.
 */
#include "terminals.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "active_context.h"

namespace parlex::os {

namespace {

// Executable names and window classes or instance names of terminal emulators; on Windows the
// console host's window class (cmd, PowerShell and every console program) and Windows Terminal's.
constexpr std::string_view kTerminalNames[] = {"alacritty",
                                               "aterm",
                                               "blackbox",
                                               "cascadia_hosting_window_class",
                                               "com.gexperts.tilix",
                                               "com.mitchellh.ghostty",
                                               "consolewindowclass",
                                               "contour",
                                               "cool-retro-term",
                                               "deepin-terminal",
                                               "eterm",
                                               "foot",
                                               "footclient",
                                               "ghostty",
                                               "gnome-terminal",
                                               "gnome-terminal-server",
                                               "guake",
                                               "hyper",
                                               "kgx",
                                               "kitty",
                                               "konsole",
                                               "lxterminal",
                                               "mate-terminal",
                                               "mintty",
                                               "mlterm",
                                               "org.gnome.console",
                                               "org.gnome.ptyxis",
                                               "org.wezfurlong.wezterm",
                                               "ptyxis",
                                               "qterminal",
                                               "rxvt",
                                               "sakura",
                                               "st",
                                               "st-256color",
                                               "terminator",
                                               "terminology",
                                               "tilda",
                                               "tilix",
                                               "urxvt",
                                               "urxvtc",
                                               "urxvtd",
                                               "uxterm",
                                               "wezterm",
                                               "wezterm-gui",
                                               "windowsterminal",
                                               "xfce4-terminal",
                                               "xterm",
                                               "yakuake",
                                               "zutty"};

// Changes only the bytes A to Z, whatever the locale, so the bytes of multi-byte UTF-8 characters
// pass through as they are. 'K' becomes 'K' - 'A' + 'a' = 'k'.
std::string lowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

// Only the input is lower-cased, not the table, so an entry containing a capital letter could
// never match.
bool isTerminalName(std::string_view name) {
    // An empty name means the executable or class could not be had; it says nothing about the
    // window, and the other names decide.
    if (name.empty()) return false;
    const std::string lower = lowerAscii(name);
    // Whole names are compared, never parts: "XTerm" becomes "xterm" and matches, while "status"
    // does not match the entry "st". The view points into `lower`, which outlives the search.
    return std::ranges::find(kTerminalNames, std::string_view(lower)) != std::end(kTerminalNames);
}

}  // namespace

// One matching name is enough, and the checks stop at the first. A path ending in
// "\WindowsTerminal.exe" is reduced to "WindowsTerminal" by executableName and matches as
// "windowsterminal"; when the path is empty, the window's class or instance name can still
// identify it.
bool isTerminal(const WindowInfo& window) {
    return isTerminalName(executableName(window.exePath)) || isTerminalName(window.windowClass) ||
           isTerminalName(window.windowInstance);
}

}  // namespace parlex::os
