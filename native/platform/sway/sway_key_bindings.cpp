/*
 * Builds the bindsym lines that make Sway run Parlex for an action, and tells from the
 * configuration text whether the user has added them. A chord goes through swayKeys and then
 * swayBindingLines; state rebuilds the same lines and hands them with the file's content to
 * bindingLinesState. Showing and checking therefore share one source, and a change in the wording
 * of the lines makes lines users added earlier stop matching. The configuration is only read here.
 */
#include "sway_key_bindings.h"

#include <QFile>
#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "platform/linux/command_word.h"
#include "platform/linux/key_symbol_name.h"

namespace parlex::os {

namespace {

// Words separated by single spaces, so that spacing does not matter when lines are compared.
std::string normalized(const std::string& line) {
    std::istringstream words(line);
    std::string word, out;
    while (words >> word) out += (out.empty() ? "" : " ") + word;
    return out;
}

// What a line runs: the part from "exec" on.
std::string commandPart(const std::string& line) {
    // The result starts at "exec", so two lines that differ only in keys or flags compare equal:
    // "bindsym Mod4+d exec parlex --x" gives "exec parlex --x". A line without " exec " gives an
    // empty string.
    const std::size_t exec = line.find(" exec ");
    return exec == std::string::npos ? std::string() : line.substr(exec + 1);
}

}  // namespace

SwayKeyBindings::SwayKeyBindings(std::string executable, std::string configFile)
    : executable_(std::move(executable)), configFile_(std::move(configFile)) {}

std::optional<DesktopShortcutLines> SwayKeyBindings::lines(const DesktopAction& action, const KeyChord& chord) {
    const auto keys = swayKeys(chord);
    if (!keys) return std::nullopt;
    const char* home = std::getenv("HOME");
    return DesktopShortcutLines{swayBindingLines(commandWord(executable_), action, *keys),
                                pathForDisplay(configFile_, home ? home : "")};
}

DesktopShortcutState SwayKeyBindings::state(const DesktopAction& action, const KeyChord& chord) {
    const auto wanted = lines(action, chord);
    if (!wanted) return DesktopShortcutState::Absent;
    // The file is read anew on each call, so an edit by the user shows at the next one. A file
    // that cannot be opened counts as Absent.
    QFile file(QString::fromStdString(configFile_));
    if (!file.open(QIODevice::ReadOnly)) return DesktopShortcutState::Absent;
    return bindingLinesState(file.readAll().toStdString(), wanted->lines);
}

std::optional<std::string> swayKeys(const KeyChord& chord) {
    const auto key = keySymbolName(chord.key);
    if (!key) return std::nullopt;
    std::string keys;
    // The fixed order gives one spelling per chord, which matters because lines are compared as
    // text: Shift and Control with F5 give "Control+Shift+F5", and the same line written as
    // "Shift+Control+F5" does not match.
    for (const auto& [modifier, name] : {std::pair{Modifier::Control, "Control+"}, std::pair{Modifier::Shift, "Shift+"},
                                         std::pair{Modifier::Alt, "Mod1+"}, std::pair{Modifier::Super, "Mod4+"}}) {
        if (has(chord.modifiers, modifier)) keys += name;
    }
    return keys + *key;
}

std::vector<std::string> swayBindingLines(const std::string& command, const DesktopAction& action, const std::string& keys) {
    if (action.kind == DesktopAction::ToggleDictation) {
        return {"bindsym --no-repeat " + keys + " exec " + command + " --dictation-press",
                "bindsym --release " + keys + " exec " + command + " --dictation-release"};
    }
    return {"bindsym --no-repeat " + keys + " exec " + command + " " + desktopActionArguments(action)};
}

std::string swayConfigFile(const std::string& xdgConfigHome, const std::string& home) {
    // A relative XDG_CONFIG_HOME is passed over like an empty one. "/home/u/cfg" and
    // "/home/u/cfg/" both give "/home/u/cfg/sway/config".
    const std::string base = !xdgConfigHome.empty() && xdgConfigHome.front() == '/' ? xdgConfigHome : home + "/.config";
    return (base.back() == '/' ? base : base + "/") + "sway/config";
}

std::string pathForDisplay(const std::string& path, const std::string& home) {
    // The slash after the home folder keeps "/home/ann2/x" from being shortened for the home
    // "/home/ann".
    if (home.empty() || home == "/" || !path.starts_with(home + "/")) return path;
    return "~" + path.substr(home.size());
}

DesktopShortcutState bindingLinesState(const std::string& text, const std::vector<std::string>& lines) {
    std::vector<std::string> present;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        line = normalized(line);
        if (!line.empty() && line.front() != '#') present.push_back(line);
    }
    const auto there = [&present](const std::string& line) { return std::ranges::find(present, normalized(line)) != present.end(); };
    if (std::ranges::all_of(lines, there)) return DesktopShortcutState::Added;
    // One matching command is enough: with the wanted line on Mod4+e and the file's on Mod4+d, the
    // parts from "exec" on are equal and the answer is OtherKeys.
    for (const std::string& line : lines) {
        const std::string command = commandPart(normalized(line));
        if (std::ranges::any_of(present, [&command](const std::string& other) { return commandPart(other) == command; })) {
            return DesktopShortcutState::OtherKeys;
        }
    }
    return DesktopShortcutState::Absent;
}

}  // namespace parlex::os
