#include "windows_keyboard.h"

#include <windows.h>

#include <chrono>
#include <thread>
#include <vector>

#include "key_input.h"
#include "utf16.h"

namespace parlex::os {

namespace {

using namespace std::chrono_literals;

constexpr auto kModifierReleaseWait = 300ms;
// How long a chord waits for the user to let go of the keys of the shortcut that started it.
constexpr auto kKeyReleaseWait = 1500ms;
constexpr auto kKeyPollInterval = 10ms;
// Unicode key events sent in one call; a surrogate pair is never split between two.
constexpr std::size_t kTextBatch = 256;

struct ModifierKey {
    WORD key;
    Modifier modifier;
};

constexpr ModifierKey kModifierKeys[] = {
    {VK_LCONTROL, Modifier::Control}, {VK_RCONTROL, Modifier::Control}, {VK_LSHIFT, Modifier::Shift},
    {VK_RSHIFT, Modifier::Shift},     {VK_LMENU, Modifier::Alt},        {VK_RMENU, Modifier::Alt},
    {VK_LWIN, Modifier::Super},       {VK_RWIN, Modifier::Super},
};

bool isDown(int key) { return (GetAsyncKeyState(key) & 0x8000) != 0; }

// Keys that are neither modifiers, locks nor mouse buttons.
bool isOtherKey(int key) {
    switch (key) {
    case VK_LBUTTON:
    case VK_RBUTTON:
    case VK_CANCEL:
    case VK_MBUTTON:
    case VK_XBUTTON1:
    case VK_XBUTTON2:
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
        return false;
    default:
        break;
    }
    for (const ModifierKey& modifier : kModifierKeys) {
        if (modifier.key == key) return false;
    }
    return true;
}

bool anyOtherKeyHeld() {
    for (int key = 1; key < 0xFF; ++key) {
        if (isOtherKey(key) && isDown(key)) return true;
    }
    return false;
}

bool waitForOtherKeysUp() {
    const auto deadline = std::chrono::steady_clock::now() + kKeyReleaseWait;
    while (anyOtherKeyHeld()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(kKeyPollInterval);
    }
    return true;
}

// False when the system took none of the events (another desktop has the input, or a program
// running with higher rights has the focus).
bool send(std::vector<INPUT> inputs) {
    return inputs.empty() || SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) > 0;
}

// Waits a little for the user to let go of held modifiers outside `keep` (typically those of the
// shortcut that started the operation), then releases the ones still down so that they do not
// combine with the keys we send.
void releaseUserModifiers(Modifier keep) {
    const auto deadline = std::chrono::steady_clock::now() + kModifierReleaseWait;
    for (;;) {
        std::vector<WORD> held;
        for (const ModifierKey& modifier : kModifierKeys) {
            if (!has(keep, modifier.modifier) && isDown(modifier.key)) held.push_back(modifier.key);
        }
        if (held.empty()) return;
        if (std::chrono::steady_clock::now() >= deadline) {
            std::vector<INPUT> releases;
            for (WORD key : held) releases.push_back(keyInput(key, true));
            send(std::move(releases));
            return;
        }
        std::this_thread::sleep_for(kKeyPollInterval);
    }
}

}  // namespace

Modifier WindowsKeyboard::heldModifiers() {
    Modifier held = Modifier::None;
    for (const ModifierKey& modifier : kModifierKeys) {
        if (isDown(modifier.key)) held = held | modifier.modifier;
    }
    return held;
}

bool WindowsKeyboard::sendChord(const Chord& chord) {
    if (!waitForOtherKeysUp()) return false;
    releaseUserModifiers(chord.modifiers);
    return send(chordInputs(chord));
}

void WindowsKeyboard::typeText(const std::string& text) {
    const auto batches = textInputs(toUtf16(text), kTextBatch);
    if (batches.empty()) return;
    releaseUserModifiers(Modifier::None);
    for (const auto& batch : batches) send(batch);
}

}  // namespace parlex::os
