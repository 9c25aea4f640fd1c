/*
 * Matches every key event the system reports against a list of grabbed chords and tells a listener
 * of their presses and releases. The hook thread does the matching and posts the id of the grab to
 * a window; the window procedure, on the thread that made the grabber, looks the id up again and
 * calls the listener. That same thread adds and removes grabs, so the list is shared and guarded
 * by a mutex. Construction waits for the hook thread to be ready, and destruction stops it before
 * the window and the hot keys go.
 */
#include "windows_shortcut_grabber.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <future>
#include <mutex>
#include <thread>

#include "key_input.h"
#include "layout_keys.h"
#include "utf16.h"

namespace parlex::os {

namespace {

// From the hook thread to the grabber's window: a grabbed chord went down or up (wParam its id,
// lParam 1 for down), or the layout changed.
constexpr UINT kChordMessage = WM_APP + 1;
constexpr UINT kLayoutMessage = WM_APP + 2;
// To the hook thread: send the mask key.
constexpr UINT kMaskMessage = WM_APP + 3;
// An unassigned virtual key. A released Alt or Windows key that had no other key with it would
// open the focused window's menu or the Start menu: this key is sent as that other key.
constexpr WORD kMaskKey = 0xE8;

// The main block of a keyboard, by scan code: the keys that type characters.
constexpr UINT kCharacterScanCodes[] = {0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D,
                                        0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B,
                                        0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29,
                                        0x2B, 0x2C, 0x2D, 0x2E, 0x2F, 0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x56};

UINT namedVirtualKey(NamedKey key) {
    switch (key) {
    case NamedKey::None: return 0;
    case NamedKey::Space: return VK_SPACE;
    case NamedKey::Enter: return VK_RETURN;
    case NamedKey::Tab: return VK_TAB;
    case NamedKey::Escape: return VK_ESCAPE;
    case NamedKey::Backspace: return VK_BACK;
    case NamedKey::Delete: return VK_DELETE;
    case NamedKey::Insert: return VK_INSERT;
    case NamedKey::Home: return VK_HOME;
    case NamedKey::End: return VK_END;
    case NamedKey::PageUp: return VK_PRIOR;
    case NamedKey::PageDown: return VK_NEXT;
    case NamedKey::Up: return VK_UP;
    case NamedKey::Down: return VK_DOWN;
    case NamedKey::Left: return VK_LEFT;
    case NamedKey::Right: return VK_RIGHT;
    default: break;
    }
    // Relies on NamedKey listing the function keys in a row, as the virtual keys are: the fifth
    // one gives 4 and so VK_F1 + 4. The subtraction is unsigned, so a value before F1 wraps to a
    // huge number and fails the test against 24.
    const auto f = static_cast<unsigned>(key) - static_cast<unsigned>(NamedKey::F1);
    return f < 24 ? VK_F1 + f : 0;
}

// A layout belongs to a thread, and the one that counts is that of the window being typed into.
// With no foreground window the thread id is 0, which GetKeyboardLayout takes as the calling
// thread.
HKL foregroundLayout() { return GetKeyboardLayout(GetWindowThreadProcessId(GetForegroundWindow(), nullptr)); }

// The key that types `key` on `layout`, alone or with Shift; 0 when none does.
UINT virtualKeyOf(const Key& key, HKL layout) {
    if (key.named != NamedKey::None) return namedVirtualKey(key.named);
    // VkKeyScanExW takes a single UTF-16 unit, so a character above U+FFFF, which needs two, has
    // no key here.
    if (key.character == 0 || key.character > 0xFFFF) return 0;
    const SHORT scan = VkKeyScanExW(static_cast<wchar_t>(key.character), layout);
    if (scan == -1) return 0;
    // Characters typed with Control or Alt (AltGr) are no key of their own.
    if ((HIBYTE(scan) & 6) != 0) return 0;
    // The Shift bit in the high byte is dropped: on a US layout "!" and "1" both give the key of
    // "1".
    return LOBYTE(scan);
}

UINT hotKeyModifiers(Modifier modifiers) {
    UINT mask = MOD_NOREPEAT;
    if (has(modifiers, Modifier::Control)) mask |= MOD_CONTROL;
    if (has(modifiers, Modifier::Shift)) mask |= MOD_SHIFT;
    if (has(modifiers, Modifier::Alt)) mask |= MOD_ALT;
    if (has(modifiers, Modifier::Super)) mask |= MOD_WIN;
    return mask;
}

// The high bit tells that the key is down now; the low bit, about presses since an earlier call,
// is masked out.
bool isDown(int key) { return (GetAsyncKeyState(key) & 0x8000) != 0; }

Modifier heldModifiers() {
    Modifier held = Modifier::None;
    if (isDown(VK_CONTROL)) held = held | Modifier::Control;
    if (isDown(VK_SHIFT)) held = held | Modifier::Shift;
    if (isDown(VK_MENU)) held = held | Modifier::Alt;
    // The Windows key has no virtual key that covers both sides, as VK_CONTROL, VK_SHIFT and
    // VK_MENU do, so each side is asked for.
    if (isDown(VK_LWIN) || isDown(VK_RWIN)) held = held | Modifier::Super;
    return held;
}

// What a key types at one level of `layout`; empty for nothing, a control character or a dead key.
std::string characterOf(UINT virtualKey, UINT scanCode, const BYTE* state, HKL layout) {
    wchar_t typed[8];
    // 4: leaves the keyboard state (a pending dead key) as it is.
    const int count = ToUnicodeEx(virtualKey, scanCode, state, typed, static_cast<int>(std::size(typed)), 4, layout);
    // The count is negative for a dead key and 0 for no translation. A count above 1 means that
    // one key types several units, and all are kept.
    if (count <= 0 || typed[0] < 0x20 || typed[0] == 0x7F) return {};
    return fromUtf16(std::wstring_view(typed, static_cast<std::size_t>(count)));
}

std::string upperCase(const std::string& character) {
    std::wstring units = toUtf16(character);
    const std::size_t length = units.size();
    CharUpperBuffW(units.data(), static_cast<DWORD>(units.size()));
    return units.size() == length ? fromUtf16(units) : std::string();
}

}  // namespace

// The thread that made the object owns window_, nextId_ and the listener; the hook thread runs
// run, swallows and noticeLayout. While both threads run, grabs_ with its down flags is touched
// under mutex_ alone.
class WindowsShortcutGrabber::Hook {
public:
    Hook() {
        const HINSTANCE instance = GetModuleHandleW(nullptr);
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = windowProc;
        windowClass.hInstance = instance;
        windowClass.lpszClassName = L"ParlexShortcuts";
        // For a second grabber in the same process this call fails because the class exists
        // already, and the window is then made from that class.
        RegisterClassW(&windowClass);
        window_ = CreateWindowExW(0, windowClass.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance,
                                  nullptr);
        // windowProc finds its object through this slot. Messages sent during CreateWindowExW come
        // before it is set, so windowProc reads null and passes them on.
        SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        layout_ = foregroundLayout();

        std::promise<bool> installed;
        auto ready = installed.get_future();
        thread_ = std::thread([this, &installed] { run(installed); });
        // run makes its message queue and stores threadId_ before it sets the result, so after
        // this wait the destructor can post to the thread.
        installed_ = ready.get();
    }

    ~Hook() {
        // WM_QUIT ends the loop in run, which removes the hook on the thread that set it. After
        // the join no other thread touches grabs_, so no lock is needed. The window goes last, as
        // the hot keys are registered to it.
        PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
        thread_.join();
        for (const Grab& grab : grabs_) UnregisterHotKey(window_, grab.id);
        DestroyWindow(window_);
    }

    void setListener(Listener listener) { listener_ = std::move(listener); }
    bool available() const { return installed_; }

    // A chord grabbed already succeeds again without a second entry. The virtual key is looked up
    // once and kept, so after a layout change the grab stays on the same key until it is released
    // and grabbed anew.
    std::optional<GrabFailure> grab(const KeyChord& chord) {
        if (!installed_) return GrabFailure::Unavailable;
        std::lock_guard lock(mutex_);
        if (std::ranges::any_of(grabs_, [&](const Grab& g) { return g.chord == chord; })) return std::nullopt;
        const UINT key = virtualKeyOf(chord.key, foregroundLayout());
        if (key == 0) return GrabFailure::NoKey;
        // Ids are not reused, not even after a failed registration, so a message still queued for
        // a released chord cannot match a newer grab.
        const int id = nextId_++;
        // Must run on the thread that made window_, since the system refuses a hot key for another
        // thread's window.
        if (!RegisterHotKey(window_, id, hotKeyModifiers(chord.modifiers), key)) {
            return GetLastError() == ERROR_HOTKEY_ALREADY_REGISTERED ? GrabFailure::Taken : GrabFailure::Failed;
        }
        grabs_.push_back({id, chord, key});
        return std::nullopt;
    }

    void release(const KeyChord& chord) {
        std::lock_guard lock(mutex_);
        const auto found = std::ranges::find_if(grabs_, [&](const Grab& g) { return g.chord == chord; });
        if (found == grabs_.end()) return;
        // Erasing the entry also forgets its down flag, and deliver no longer finds its id: the
        // listener hears nothing more of this chord.
        UnregisterHotKey(window_, found->id);
        grabs_.erase(found);
    }

    std::vector<LayoutKey> layoutKeys() const {
        const HKL layout = foregroundLayout();
        BYTE plain[256]{};
        BYTE shifted[256]{};
        // The two levels are made-up keyboard states, all keys up and Shift alone down, so the
        // keys the user really holds do not matter.
        shifted[VK_SHIFT] = 0x80;
        std::vector<std::vector<std::string>> levels;
        for (UINT scanCode : kCharacterScanCodes) {
            const UINT key = MapVirtualKeyExW(scanCode, MAPVK_VSC_TO_VK, layout);
            // Scan codes without a key on this layout are left out, so a position in levels is not
            // a position in kCharacterScanCodes.
            if (key == 0) continue;
            levels.push_back({characterOf(key, scanCode, plain, layout), characterOf(key, scanCode, shifted, layout)});
        }
        return namedLayoutKeys(levels, upperCase);
    }

private:
    struct Grab {
        int id;
        KeyChord chord;
        UINT key;
        // Set from the first swallowed press to the release. It tells a repeat from a new press,
        // and a release that is ours from one whose press went to the window.
        bool down = false;
    };

    // The hook procedure runs on the thread that installed the hook.
    static thread_local Hook* installer_;

    static LRESULT CALLBACK hookProc(int code, WPARAM message, LPARAM data) {
        if (code == HC_ACTION && installer_ && installer_->swallows(message, *reinterpret_cast<KBDLLHOOKSTRUCT*>(data))) {
            // A nonzero result drops the event.
            return 1;
        }
        return CallNextHookEx(nullptr, code, message, data);
    }

    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* hook = reinterpret_cast<Hook*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (hook && message == kChordMessage) {
            hook->deliver(static_cast<int>(wParam), lParam != 0);
            return 0;
        }
        if (hook && message == kLayoutMessage) {
            if (hook->listener_.layoutChanged) hook->listener_.layoutChanged();
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    void run(std::promise<bool>& installed) {
        MSG message;
        // Posting to a thread that has no message queue fails; this peek makes the queue.
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);  // the thread's message queue
        threadId_ = GetCurrentThreadId();
        installer_ = this;
        HHOOK hook = SetWindowsHookExW(WH_KEYBOARD_LL, hookProc, GetModuleHandleW(nullptr), 0);
        installed.set_value(hook != nullptr);
        // The system calls hookProc while this thread waits for messages, so the loop is needed
        // even when none is posted. It also runs when the hook failed, so that the destructor ends
        // the thread the same way.
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            if (message.hwnd == nullptr && message.message == kMaskMessage) {
                SendInput(2, std::array{keyInput(kMaskKey, false), keyInput(kMaskKey, true)}.data(), sizeof(INPUT));
            }
        }
        if (hook) UnhookWindowsHookEx(hook);
    }

    // On the hook thread: whether the key event belongs to a grabbed chord, which then hears of it
    // instead of the focused window.
    bool swallows(WPARAM message, const KBDLLHOOKSTRUCT& key) {
        // Tested first, so that a chord Parlex sends itself neither fires a grab nor clears a down
        // flag.
        if (key.dwExtraInfo == kParlexInput) return false;
        // Keys pressed together with Alt arrive as WM_SYSKEYDOWN.
        const bool pressed = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
        if (pressed) noticeLayout();
        std::lock_guard lock(mutex_);
        for (Grab& grab : grabs_) {
            if (grab.key != key.vkCode) continue;
            if (pressed) {
                // The key repeats while held.
                if (grab.down) return true;
                // The modifiers must match exactly. With Ctrl+K and Ctrl+Shift+K both grabbed,
                // pressing Ctrl+Shift+K passes over the first entry and goes on to the second.
                if (heldModifiers() != grab.chord.modifiers) continue;
                grab.down = true;
                // Posting returns at once, so the listener's work neither delays the hook's answer
                // nor runs under mutex_.
                PostMessageW(window_, kChordMessage, static_cast<WPARAM>(grab.id), 1);
                if (has(grab.chord.modifiers, Modifier::Alt) || has(grab.chord.modifiers, Modifier::Super)) {
                    PostThreadMessageW(threadId_, kMaskMessage, 0, 0);
                }
                return true;
            }
            // A release counts whatever modifiers are still down.
            if (!grab.down) continue;
            grab.down = false;
            PostMessageW(window_, kChordMessage, static_cast<WPARAM>(grab.id), 0);
            return true;
        }
        return false;
    }

    void noticeLayout() {
        const HKL layout = foregroundLayout();
        if (layout == layout_) return;
        // Stored before posting, so that one change of layout gives one message.
        layout_ = layout;
        PostMessageW(window_, kLayoutMessage, 0, 0);
    }

    // On the grabber's thread.
    void deliver(int id, bool pressed) {
        std::optional<KeyChord> chord;
        {
            std::lock_guard lock(mutex_);
            const auto found = std::ranges::find_if(grabs_, [&](const Grab& g) { return g.id == id; });
            // The chord is copied out and the lock let go before the listener is called, so the
            // listener may call grab or release without a deadlock. An id released since it was
            // posted is not found, and its notice is dropped.
            if (found != grabs_.end()) chord = found->chord;
        }
        if (chord && listener_.key) listener_.key(*chord, pressed);
    }

    HWND window_ = nullptr;
    Listener listener_;
    bool installed_ = false;
    std::thread thread_;
    DWORD threadId_ = 0;
    HKL layout_ = nullptr;  // the hook thread's
    std::mutex mutex_;
    std::vector<Grab> grabs_;
    int nextId_ = 1;
};

thread_local WindowsShortcutGrabber::Hook* WindowsShortcutGrabber::Hook::installer_ = nullptr;

WindowsShortcutGrabber::WindowsShortcutGrabber() : hook_(std::make_unique<Hook>()) {}

// Defaulted here, where Hook is complete, because unique_ptr needs the full type to delete it.
WindowsShortcutGrabber::~WindowsShortcutGrabber() = default;

void WindowsShortcutGrabber::setListener(Listener listener) { hook_->setListener(std::move(listener)); }

bool WindowsShortcutGrabber::available() { return hook_->available(); }

std::optional<GrabFailure> WindowsShortcutGrabber::grab(const KeyChord& chord, const std::string&) { return hook_->grab(chord); }

void WindowsShortcutGrabber::release(const KeyChord& chord) { hook_->release(chord); }

std::vector<LayoutKey> WindowsShortcutGrabber::layoutKeys() { return hook_->layoutKeys(); }

}  // namespace parlex::os
