#pragma once

// Real applications for the tests (and benchmarks) that run inside an X session with a window
// manager, a session bus and the accessibility bus: launching them, reading what arrived in them,
// ending them. Header-only; the platform objects are the real X11 and AT-SPI ones.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "os/system_clock.h"
#include "platform/linux/atspi_accessibility.h"
#include "platform/x11/x11_clipboard.h"
#include "platform/x11/x11_desktop.h"
#include "platform/x11/x11_keyboard.h"

extern char** environ;

namespace parlex::testing_session {

using namespace std::chrono_literals;

inline bool hasDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

inline std::filesystem::path targetsDir() {
    return std::filesystem::canonical(std::filesystem::path(__FILE__).parent_path() /
                                      "../../fixtures/targets");
}

// The interpreter the target scripts need (the system one, which has the GTK and Qt bindings).
inline const std::string kPython = "/usr/bin/python3";

template <typename Condition>
bool waitUntil(Condition condition, std::chrono::milliseconds timeout = 5s) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// Waits until a window of process `pid` is the foreground window and `started` holds. The window
// manager may keep a new window in the background (it prevents focus stealing right after user
// input, such as another test's clicks); then the window is brought forward.
template <typename Condition>
bool waitForFocus(os::Desktop& desktop, int pid, Condition started) {
    const auto ready = [&] {
        const auto active = desktop.activeWindow();
        return active && active->pid == pid && started();
    };
    if (waitUntil(ready, 1500ms)) return true;
    return waitUntil(
        [&] {
            for (const os::WindowInfo& window : desktop.visibleWindowsTopFirst()) {
                if (window.pid == pid) desktop.activate(window.id);
            }
            return ready();
        },
        5s);
}

// A child process, ended (SIGTERM, then SIGKILL) when the object goes.
class Process {
public:
    explicit Process(const std::vector<std::string>& argv,
                     const std::vector<std::string>& extraEnvironment = {}) {
        std::vector<std::string> environment = extraEnvironment;
        for (char** variable = environ; *variable; ++variable) environment.emplace_back(*variable);
        std::vector<char*> args;
        for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        std::vector<char*> env;
        for (const auto& variable : environment) env.push_back(const_cast<char*>(variable.c_str()));
        env.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), env.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Process() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        const bool ended = waitUntil([this] { return waitpid(pid_, nullptr, WNOHANG) == pid_; }, 2s);
        if (!ended) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    int pid() const { return pid_; }

private:
    pid_t pid_ = -1;
};

// A directory of its own for the state files, removed afterwards.
class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "parlex-targets-XXXXXX").string();
        path_ = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::filesystem::path file(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

inline std::optional<std::string> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// What a target field reports about itself (the format of field_state.py).
struct FieldState {
    int caret = -1;
    std::optional<std::pair<int, int>> selection;
    bool focused = false;
    int edited = 0;
    std::string text;
};

inline std::optional<FieldState> readFieldState(const std::filesystem::path& path) {
    const auto content = readFile(path);
    if (!content) return std::nullopt;
    const std::size_t split = content->find("\n\n");
    if (split == std::string::npos) return std::nullopt;
    FieldState state;
    state.text = content->substr(split + 2);
    std::istringstream header(content->substr(0, split));
    std::string key;
    while (header >> key) {
        if (key == "caret") header >> state.caret;
        if (key == "focused") header >> state.focused;
        if (key == "edited") header >> state.edited;
        if (key == "selection") {
            std::string start;
            header >> start;
            if (start != "none") {
                int end = 0;
                header >> end;
                state.selection = std::pair{std::stoi(start), end};
            }
        }
    }
    return state;
}

struct FieldOptions {
    std::string text;
    std::optional<std::pair<int, int>> select;
    bool readOnly = false;
    std::string title = "target field";
    std::vector<std::string>
        environment;  // e.g. NO_AT_BRIDGE=1: the application stays off the accessibility bus
};

// A target window with a text field that has the keyboard focus once started.
class FieldApp {
public:
    static std::vector<std::string> gtk(const std::string& kind) {
        return {kPython, (targetsDir() / "gtk_field.py").string(), "--kind", kind};
    }
    static std::vector<std::string> qt() { return {kPython, (targetsDir() / "qt_field.py").string()}; }

    FieldApp(std::vector<std::string> command, const FieldOptions& options)
        : state_(scratch_.file("state")),
          process_(withOptions(std::move(command), options), options.environment) {}

    // True once the window is in front and the field reports the keyboard focus.
    bool ready(os::Desktop& desktop) {
        return waitForFocus(desktop, pid(), [this] {
            const auto current = readFieldState(state_);
            return current && current->focused;
        });
    }
    FieldState state() const { return readFieldState(state_).value_or(FieldState{}); }
    // Waits for the field to hold `text`; the state at the end either way.
    FieldState waitForText(const std::string& text) const {
        waitUntil([&] { return state().text == text; }, 3s);
        return state();
    }
    int pid() const { return process_.pid(); }

private:
    std::vector<std::string> withOptions(std::vector<std::string> command,
                                         const FieldOptions& options) const {
        command.insert(command.end(),
                       {"--text", options.text, "--title", options.title, "--state", state_.string()});
        if (options.select) {
            command.insert(command.end(), {"--select", std::to_string(options.select->first),
                                           std::to_string(options.select->second)});
        }
        if (options.readOnly) command.emplace_back("--readonly");
        return command;
    }

    ScratchDir scratch_;
    std::filesystem::path state_;
    Process process_;
};

// xterm running the probe that records every byte the terminal sends to its program.
class TerminalApp {
public:
    explicit TerminalApp(const std::string& title = "target terminal")
        : received_(scratch_.file("received")),
          process_({"xterm", "-u8", "-geometry", "80x10+0+0", "-T", title, "-e", kPython,
                    (targetsDir() / "tty_probe.py").string(), "--state", received_.string()},
                   {"LANG=C.UTF-8", "LC_ALL=C.UTF-8"}) {}

    // True once the probe runs and the terminal's window is the foreground window.
    bool ready(os::Desktop& desktop) {
        return waitForFocus(desktop, pid(), [&] { return std::filesystem::exists(received_); });
    }
    std::string received() const { return readFile(received_).value_or(""); }
    int pid() const { return process_.pid(); }

private:
    ScratchDir scratch_;
    std::filesystem::path received_;
    Process process_;
};

// The real platform of this desktop.
struct RealPlatform {
    os::X11Clipboard clipboard;
    os::X11Keyboard keyboard;
    os::X11Desktop desktop;
    os::AtspiAccessibility accessibility{desktop};
    os::SystemClock clock;

    os::Platform platform() { return {clipboard, keyboard, desktop, accessibility, clock}; }
};

}  // namespace parlex::testing_session
