#pragma once

// Programs for the tests to act on (tests/fixtures/windows/target_window.cpp), started as separate
// processes in the same Wine session, and what the tests read from them. Header-only.

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/windows/utf16.h"

namespace parlex::testing_windows {

using namespace std::chrono_literals;

// Wine runs these tests here; a few behaviours it lacks are tested on Windows only.
inline bool underWine() { return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }

template <typename Condition>
bool waitUntil(Condition condition, std::chrono::milliseconds timeout = 5s) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// Runs the calling thread's message loop for a while: hooks and window procedures of this thread
// are called from it.
inline void pumpMessages(std::chrono::milliseconds duration) {
    const auto deadline = std::chrono::steady_clock::now() + duration;
    do {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        std::this_thread::sleep_for(5ms);
    } while (std::chrono::steady_clock::now() < deadline);
}

inline std::filesystem::path ownDirectory() {
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return std::filesystem::path(path).parent_path();
}

inline std::filesystem::path targetProgram() { return ownDirectory() / PARLEX_WINDOWS_TARGET; }

inline std::wstring hex(const std::string& bytes) {
    std::wstring out;
    for (unsigned char byte : bytes) {
        wchar_t pair[3];
        std::swprintf(pair, 3, L"%02x", byte);
        out += pair;
    }
    return out;
}

// A child process, ended when the object goes.
class Process {
public:
    Process(const std::filesystem::path& program, const std::vector<std::wstring>& args) {
        std::wstring line = L"\"" + program.wstring() + L"\"";
        for (const auto& arg : args) line += L" " + arg;
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        if (CreateProcessW(program.wstring().c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                           &startup, &info_)) {
            CloseHandle(info_.hThread);
        }
    }
    ~Process() {
        if (!info_.hProcess) return;
        if (WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT) {
            TerminateProcess(info_.hProcess, 1);
            WaitForSingleObject(info_.hProcess, 5000);
        }
        CloseHandle(info_.hProcess);
    }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    int pid() const { return static_cast<int>(info_.dwProcessId); }
    // The exit code, or -1 when it is still running after `timeout`.
    int wait(std::chrono::milliseconds timeout = 10s) const {
        if (WaitForSingleObject(info_.hProcess, static_cast<DWORD>(timeout.count())) != WAIT_OBJECT_0) return -1;
        DWORD code = 0;
        GetExitCodeProcess(info_.hProcess, &code);
        return static_cast<int>(code);
    }

private:
    PROCESS_INFORMATION info_{};
};

// Another program copies `text`, and `dib` as CF_DIB when it is not empty.
inline bool copyByAnotherProgram(const std::string& text, const std::string& dib = "") {
    Process copier(targetProgram(), {L"copy", hex(text), dib.empty() ? L"\"\"" : hex(dib)});
    return copier.wait() == 0;
}

// A top-level window of process `pid` with the title, nullptr when there is none.
inline HWND windowOf(int pid, const std::wstring& title) {
    struct Search {
        DWORD pid;
        const std::wstring* title;
        HWND found;
    } search{static_cast<DWORD>(pid), &title, nullptr};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            wchar_t text[256];
            GetWindowTextW(window, text, 256);
            if (owner != s.pid || *s.title != text) return TRUE;
            s.found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

struct FieldOptions {
    std::string text;
    int selectionStart = 0;
    int selectionEnd = 0;  // UTF-16 units
    std::string title = "target field";
};

// A window whose single-line text field (an EDIT control) has the keyboard focus.
class FieldWindow {
public:
    explicit FieldWindow(const FieldOptions& options, const std::filesystem::path& program = targetProgram())
        : title_(os::toUtf16(options.title)),
          process_(program, {L"field", hex(options.title), options.text.empty() ? L"\"\"" : hex(options.text),
                             std::to_wstring(options.selectionStart), std::to_wstring(options.selectionEnd)}) {}

    // True once the window is the foreground window, bringing it forward when the system kept it
    // in the background.
    bool ready() {
        const auto made = [&] {
            window_ = windowOf(process_.pid(), title_);
            field_ = window_ ? FindWindowExW(window_, nullptr, L"EDIT", nullptr) : nullptr;
            return field_ != nullptr;
        };
        if (!waitUntil(made)) return false;
        const auto foreground = [&] { return GetForegroundWindow() == window_; };
        if (!waitUntil(foreground, 1500ms) && !waitUntil([&] {
                SetForegroundWindow(window_);
                return foreground();
            })) {
            return false;
        }
        // Wine takes the keyboard state from the X server when its window gets the X focus, a moment
        // after it became the foreground window: keys given before that could be forgotten.
        std::this_thread::sleep_for(300ms);
        return true;
    }

    std::string text() const {
        wchar_t buffer[1024];
        const auto length = SendMessageW(field_, WM_GETTEXT, std::size(buffer), reinterpret_cast<LPARAM>(buffer));
        return os::fromUtf16(std::wstring_view(buffer, static_cast<std::size_t>(length)));
    }
    // Waits for the field to hold `text`; the text at the end either way.
    std::string waitForText(const std::string& text) const {
        waitUntil([&] { return this->text() == text; }, 3s);
        return this->text();
    }
    // The selection in UTF-16 units; start == end is the caret.
    std::pair<int, int> selection() const {
        const auto packed = static_cast<DWORD>(SendMessageW(field_, EM_GETSEL, 0, 0));
        return {LOWORD(packed), HIWORD(packed)};
    }

    HWND window() const { return window_; }
    int pid() const { return process_.pid(); }

private:
    std::wstring title_;
    Process process_;
    HWND window_ = nullptr;
    HWND field_ = nullptr;
};

// Key events as the user's keyboard gives them (no mark of Parlex's own input).
inline void userKeys(const std::vector<std::pair<WORD, bool>>& keys) {
    std::vector<INPUT> inputs;
    for (const auto& [key, up] : keys) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
        input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        inputs.push_back(input);
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

}  // namespace parlex::testing_windows
