#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/platform.h"

// In-memory stand-ins for the operating system, for tests of the algorithms above the platform
// interface. Everything is public so that tests set up and inspect it directly. The fakes that
// change the system (clipboard writes, chords, typing, sleeps) note each change in a shared journal
// of one line per step, which tests compare to check order.
namespace parlex::os {

using Journal = std::vector<std::string>;

// "Ctrl+V", "Shift+Insert", ...
std::string describe(const Chord& chord);
std::string describe(Selection selection);

class FakeClipboard : public Clipboard {
public:
    struct SelectionState {
        ClipboardContents contents;  // not present: nobody owns the selection
        bool ours = false;
        std::uint64_t changes = 0;
    };

    // Another program takes the selection with `contents`.
    void takeByOtherProgram(Selection selection, ClipboardContents contents);
    // Runs once a snapshot has read the contents, as another program copying while they are read.
    std::function<void()> afterSnapshotRead;
    SelectionState& state(Selection selection) { return states[static_cast<int>(selection)]; }

    bool has(Selection selection) override { return selection == Selection::Clipboard || hasPrimary; }

    std::optional<std::string> readText(Selection selection) override;
    void writeText(Selection selection, const std::string& text) override;
    ClipboardContents snapshot(Selection selection) override;
    void restore(Selection selection, const ClipboardContents& contents) override;
    void restoreIfStillOurs(Selection selection, const ClipboardContents& contents) override;
    bool ownsSelection(Selection selection) override;
    std::uint64_t changeCount(Selection selection) override;
    bool waitForChange(Selection selection, std::uint64_t since, int timeoutMs) override;

    std::array<SelectionState, 2> states;
    // False: a desktop with one clipboard only, where nothing uses PRIMARY.
    bool hasPrimary = true;
    Journal* journal = nullptr;
};

class FakeKeyboard : public Keyboard {
public:
    bool permitted() override {
        ++permissionAsked;
        return allowed;
    }
    Modifier heldModifiers() override { return held; }
    bool sendChord(const Chord& chord) override;
    void typeText(const std::string& text) override;

    Modifier held{};
    // The desktop lets keys through (the user consented); how often that was asked.
    bool allowed = true;
    int permissionAsked = 0;
    // The user keeps a key down for longer than a chord waits: chords are not sent.
    bool keyHeld = false;
    std::vector<Chord> chords;
    std::string typed;
    // Runs after each chord is recorded, e.g. to have a program react to it.
    std::function<void(const Chord&)> onChord;
    Journal* journal = nullptr;
};

class FakeDesktop : public Desktop {
public:
    std::optional<WindowInfo> activeWindow() override;
    std::vector<WindowInfo> visibleWindowsTopFirst() override { return windows; }
    bool activate(WindowId id) override;
    int selectionOwnerPid(Selection selection) override;

    std::vector<WindowInfo> windows;  // topmost first
    std::optional<WindowId> active;
    std::set<WindowId> refusesActivation;
    std::vector<WindowId> activations;
    std::map<Selection, int> selectionOwnerPids;  // a selection not listed has no owner
};

// The focused text control's state; offsets in code points.
struct FakeTextFieldState {
    std::string text;
    int caret = 0;
    std::optional<std::pair<int, int>> selection;
    bool editable = true;        // the EDITABLE state the control reports
    bool readable = true;        // whether text() answers
    bool appliesEdits = true;    // whether insertions and deletions change the text
    bool reportsSuccess = true;  // what insertText and deleteText answer
    std::vector<std::string> edits;  // "insert 3 abc", "delete 1 4", "caret 2"
};

class FakeAccessibility : public Accessibility {
public:
    std::unique_ptr<TextField> focusedTextField() override;

    std::optional<FakeTextFieldState> focused;  // nullopt: no focused text control
};

class FakeClock : public Clock {
public:
    void sleepMs(int ms) override;
    std::chrono::steady_clock::time_point now() override { return current; }

    std::chrono::steady_clock::time_point current{};
    std::vector<int> sleeps;
    // Runs after each sleep has advanced the time.
    std::function<void(int)> onSleep;
    Journal* journal = nullptr;
};

class FakePlatform {
public:
    FakePlatform();
    FakePlatform(const FakePlatform&) = delete;
    FakePlatform& operator=(const FakePlatform&) = delete;

    Platform platform() { return {clipboard, keyboard, desktop, accessibility, clock}; }

    Journal journal;
    FakeClipboard clipboard;
    FakeKeyboard keyboard;
    FakeDesktop desktop;
    FakeAccessibility accessibility;
    FakeClock clock;
};

class FakeShortcutGrabber : public ShortcutGrabber {
public:
    void setListener(Listener listener) override { this->listener = std::move(listener); }
    bool available() override { return isAvailable; }
    std::optional<GrabFailure> grab(const KeyChord& chord, const std::string& name) override;
    void release(const KeyChord& chord) override;
    std::vector<LayoutKey> layoutKeys() override { return keys; }

    // The user presses or releases a chord: delivered when it is grabbed.
    void press(const KeyChord& chord, bool pressed);

    Listener listener;
    bool isAvailable = true;
    std::vector<KeyChord> grabbed;
    // The name given with the last grab.
    std::string lastName;
    std::vector<std::pair<KeyChord, GrabFailure>> refusals;
    std::vector<LayoutKey> keys;
};

class FakeWindowSystem : public WindowSystem {
public:
    void setOnAllWorkspaces(NativeWindow window, bool all, bool) override { workspaceChanges.emplace_back(window, all); }
    void setFocusable(NativeWindow window, bool focusable) override { focusChanges.emplace_back(window, focusable); }
    void followActiveWindow(std::function<void(NativeWindow, NativeWindow)> changed) override {
        activeChanged = std::move(changed);
    }

    // Each change asked for, in order: the window and whether it goes on every workspace.
    std::vector<std::pair<NativeWindow, bool>> workspaceChanges;
    // The same for whether it may take the focus.
    std::vector<std::pair<NativeWindow, bool>> focusChanges;
    std::function<void(NativeWindow, NativeWindow)> activeChanged;
};

class FakeSession : public Session {
public:
    void onDisplayLost(void (*lost)()) override { this->lost = lost; }

    void (*lost)() = nullptr;
};

class FakeAccessibilitySwitch : public AccessibilitySwitch {
public:
    bool enabled() override { return on; }
    bool enable() override { return on = answers; }

    bool on = false;
    bool answers = true;
};

class FakeNotifications : public Notifications {
public:
    bool available() override { return isAvailable; }
    void show(const std::string& title, const std::string& body) override { shown.emplace_back(title, body); }

    bool isAvailable = true;
    std::vector<std::pair<std::string, std::string>> shown;
};

class FakeStartAtLogin : public StartAtLogin {
public:
    StartAtLoginState read() override { return state; }
    std::variant<StartAtLoginState, std::string> set(bool enabled) override;

    StartAtLoginState state{false, "/fake/autostart/parlex.desktop"};
    std::optional<std::string> refusal;
};

// The local backend's service: what it says, and the changes asked of it.
class FakeLocalBackend : public LocalBackendService {
public:
    LocalBackendState read() override { return state; }
    std::optional<std::string> setAtLogin(bool enabled) override;
    std::optional<std::string> start() override;
    std::optional<std::string> openSettingsFolder() override;

    LocalBackendState state{BackendRunner::Parlex, false, std::nullopt, "/fake/home/.config/parlex/backend.ini"};
    std::optional<std::string> refusal;
    int starts = 0;
    int folderOpenings = 0;
    // Where the host asked the backend to listen, and the program it named.
    std::string listen;
    std::string executable;
};

// The desktop's keyboard settings: Parlex's entries by action, each with its chord and name. Where
// the user adds them (`configLines`), the lines given for every action and chord.
class FakeDesktopShortcuts : public DesktopShortcuts {
public:
    struct Entry {
        KeyChord chord;
        std::string name;
    };

    bool needed() override { return isNeeded; }
    DesktopShortcutState state(const DesktopAction& action, const KeyChord& chord) override;
    std::optional<std::string> add(const DesktopAction& action, const KeyChord& chord, const std::string& name) override;
    std::optional<std::string> remove(const DesktopAction& action) override;
    std::optional<DesktopShortcutLines> lines(const DesktopAction&, const KeyChord&) override { return configLines; }

    bool isNeeded = false;
    std::optional<DesktopShortcutLines> configLines;
    std::map<DesktopAction, Entry> entries;
    std::optional<std::string> refusal;
};

// A whole desktop platform of fakes. The text services it makes share `text`.
class FakeDesktopPlatform : public DesktopPlatform {
public:
    std::unique_ptr<TextServices> makeTextServices() override;
    ShortcutGrabber& shortcuts() override { return grabber; }
    WindowSystem& windows() override { return windowSystem; }
    Session& session() override { return fakeSession; }
    AccessibilitySwitch& accessibilitySwitch() override { return accessibility; }
    Notifications& notifications() override { return desktopNotifications; }
    StartAtLogin& startAtLogin() override { return login; }
    DesktopShortcuts& desktopShortcuts() override { return keyboardSettings; }
    std::optional<ShortcutSource> shortcutSource() override { return source; }
    bool pasteNeedsRemoteControl() override { return remoteControl; }
    // Services that all act on `localBackend`.
    std::unique_ptr<LocalBackendService> makeLocalBackendService(const std::string& listen,
                                                                 const std::string& executable) override;

    FakePlatform text;
    FakeShortcutGrabber grabber;
    FakeWindowSystem windowSystem;
    FakeSession fakeSession;
    FakeAccessibilitySwitch accessibility;
    FakeNotifications desktopNotifications;
    FakeStartAtLogin login;
    FakeDesktopShortcuts keyboardSettings;
    std::optional<ShortcutSource> source = ShortcutSource::Grab;
    bool remoteControl = false;
    FakeLocalBackend localBackend;
};

}  // namespace parlex::os
