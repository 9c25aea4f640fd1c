/*
 * Turns chords and text into keyboard events in the order they have to be played; nothing here
 * sends them. Chords are made of virtual keys, while text uses Unicode events except for Enter and
 * Tab. Text comes back in batches, so that the caller can send it piece by piece.
 */
#include "key_input.h"

namespace parlex::os {

namespace {

bool isExtended(WORD virtualKey) {
    switch (virtualKey) {
    case VK_INSERT:
    case VK_DELETE:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_LWIN:
    case VK_RWIN:
        return true;
    default:
        return false;
    }
}

WORD virtualKeyOf(ChordKey key) {
    switch (key) {
    case ChordKey::V:
        return 'V';
    case ChordKey::C:
        return 'C';
    case ChordKey::Insert:
        return VK_INSERT;
    case ChordKey::Right:
        return VK_RIGHT;
    }
    return 0;
}

// The virtual key stays 0, as KEYEVENTF_UNICODE requires, and the scan code field carries the
// UTF-16 unit instead. The character therefore does not depend on the keyboard layout.
INPUT unicodeInput(wchar_t unit, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wScan = unit;
    input.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
    input.ki.dwExtraInfo = kParlexInput;
    return input;
}

bool isHighSurrogate(wchar_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

}  // namespace

INPUT keyInput(WORD virtualKey, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    // The scan code too, for programs that read it; the extended flag tells the navigation keys
    // from the keypad's.
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = (up ? KEYEVENTF_KEYUP : 0) | (isExtended(virtualKey) ? KEYEVENTF_EXTENDEDKEY : 0);
    input.ki.dwExtraInfo = kParlexInput;
    return input;
}

std::vector<WORD> modifierKeys(Modifier modifiers) {
    std::vector<WORD> keys;
    for (const auto& [modifier, key] : {std::pair{Modifier::Control, WORD{VK_CONTROL}},
                                        std::pair{Modifier::Shift, WORD{VK_SHIFT}},
                                        std::pair{Modifier::Alt, WORD{VK_MENU}},
                                        std::pair{Modifier::Super, WORD{VK_LWIN}}}) {
        if (has(modifiers, modifier)) keys.push_back(key);
    }
    return keys;
}

std::vector<INPUT> chordInputs(const Chord& chord) {
    const std::vector<WORD> modifiers = modifierKeys(chord.modifiers);
    std::vector<INPUT> inputs;
    for (WORD modifier : modifiers) inputs.push_back(keyInput(modifier, false));
    inputs.push_back(keyInput(virtualKeyOf(chord.key), false));
    inputs.push_back(keyInput(virtualKeyOf(chord.key), true));
    // Released in reverse, so that the modifiers enclose the key: Control+Shift+V gives Control
    // down, Shift down, V down, V up, Shift up, Control up.
    for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) inputs.push_back(keyInput(*it, true));
    return inputs;
}

std::vector<std::vector<INPUT>> textInputs(std::wstring_view text, std::size_t maxEvents) {
    std::vector<std::vector<INPUT>> batches(1);
    const auto add = [&](std::vector<INPUT> stroke) {
        // A stroke goes in whole or starts a new batch. With maxEvents 5, "a", "b" and a surrogate
        // pair give batches of 4 and 4 events, since 4 + 4 exceeds 5. An empty batch takes its
        // stroke without the size test, so no empty batch is left before it.
        if (!batches.back().empty() && batches.back().size() + stroke.size() > maxEvents) batches.emplace_back();
        batches.back().insert(batches.back().end(), stroke.begin(), stroke.end());
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t unit = text[i];
        // The LF that follows will type the Enter; a CR standing alone falls through and types its
        // own.
        if (unit == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') continue;
        if (unit == L'\n' || unit == L'\r' || unit == L'\t') {
            const WORD key = unit == L'\t' ? VK_TAB : VK_RETURN;
            add({keyInput(key, false), keyInput(key, true)});
        } else if (unit < 0x20 || (unit >= 0x7F && unit < 0xA0)) {
            continue;
        } else if (isHighSurrogate(unit) && i + 1 < text.size()) {
            const wchar_t low = text[++i];
            add({unicodeInput(unit, false), unicodeInput(unit, true), unicodeInput(low, false), unicodeInput(low, true)});
        } else {
            add({unicodeInput(unit, false), unicodeInput(unit, true)});
        }
    }
    // The list starts with one empty batch, so text with nothing to type returns no batches at
    // all.
    if (batches.back().empty()) batches.pop_back();
    return batches;
}

}  // namespace parlex::os
