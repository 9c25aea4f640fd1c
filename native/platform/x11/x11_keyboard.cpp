#include "x11_keyboard.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <array>
#include <chrono>
#include <map>
#include <optional>
#include <thread>
#include <vector>

#include "os/utf8.h"
#include "x11_display.h"

namespace parlex::os {

namespace {

using namespace std::chrono_literals;

constexpr auto kModifierReleaseWait = 300ms;
// How long a chord waits for the user to let go of the keys of the shortcut that started it.
constexpr auto kKeyReleaseWait = 1500ms;
constexpr auto kModifierPollInterval = 10ms;
// Before borrowed keys are mapped to something else, target programs get this long to translate
// the key presses already sent with them (many look the new mapping up only when a key arrives).
constexpr auto kRemapSettle = 100ms;
// The same before the borrowed keys are given back, when no further run of text follows.
constexpr auto kRestoreSettle = 200ms;

constexpr Modifier kNoModifier{};

Modifier without(Modifier set, Modifier removed) {
    return static_cast<Modifier>(static_cast<unsigned>(set) & ~static_cast<unsigned>(removed));
}

Modifier modifierOf(KeySym keysym) {
    switch (keysym) {
    case XK_Control_L:
    case XK_Control_R:
        return Modifier::Control;
    case XK_Shift_L:
    case XK_Shift_R:
        return Modifier::Shift;
    case XK_Alt_L:
    case XK_Alt_R:
    case XK_Meta_L:
    case XK_Meta_R:
        return Modifier::Alt;
    case XK_Super_L:
    case XK_Super_R:
    case XK_Hyper_L:
    case XK_Hyper_R:
        return Modifier::Super;
    default:
        return kNoModifier;
    }
}

struct Stroke {
    KeyCode keycode;
    bool shift;
};

// The keyboard mapping and lock state as the server holds them now.
class KeyMap {
public:
    explicit KeyMap(Display* display) {
        XDisplayKeycodes(display, &min_, &max_);
        const int count = max_ - min_ + 1;
        if (KeySym* syms = XGetKeyboardMapping(display, static_cast<KeyCode>(min_), count, &perKey_)) {
            syms_.assign(syms, syms + static_cast<std::size_t>(count) * perKey_);
            XFree(syms);
        }
        XkbStateRec state{};
        if (XkbGetState(display, XkbUseCoreKbd, &state) == Success) {
            group_ = state.group;
            capsLocked_ = (state.locked_mods & LockMask) != 0;
        }
    }

    KeySym symbol(int keycode, int index = 0) const {
        if (keycode < min_ || keycode > max_ || index >= perKey_) return NoSymbol;
        return syms_[static_cast<std::size_t>(keycode - min_) * perKey_ + index];
    }

    // The first key whose unmodified symbol in the first layout is `keysym`; 0 when none.
    KeyCode keyWith(KeySym keysym) const {
        for (int keycode = min_; keycode <= max_; ++keycode) {
            if (symbol(keycode) == keysym) return static_cast<KeyCode>(keycode);
        }
        return 0;
    }

    // How a key of the first layout types `keysym`, alone or with Shift; nullopt when no key does
    // or another layout is active.
    std::optional<Stroke> typingStroke(KeySym keysym) const {
        if (group_ != 0) return std::nullopt;
        if (const KeyCode keycode = keyWith(keysym)) return Stroke{keycode, false};
        for (int keycode = min_; keycode <= max_; ++keycode) {
            if (symbol(keycode, 1) == keysym) return Stroke{static_cast<KeyCode>(keycode), true};
        }
        return std::nullopt;
    }

    // Key codes with nothing mapped on them, free to borrow.
    std::vector<KeyCode> spareKeys() const {
        std::vector<KeyCode> spare;
        for (int keycode = min_; keycode <= max_; ++keycode) {
            bool empty = true;
            for (int i = 0; i < perKey_ && empty; ++i) {
                empty = syms_[static_cast<std::size_t>(keycode - min_) * perKey_ + i] == NoSymbol;
            }
            if (empty) spare.push_back(static_cast<KeyCode>(keycode));
        }
        return spare;
    }

    bool capsLocked() const { return capsLocked_; }

private:
    int min_ = 8, max_ = 7, perKey_ = 0, group_ = 0;
    bool capsLocked_ = false;
    std::vector<KeySym> syms_;
};

struct HeldKey {
    KeyCode keycode;
    Modifier modifier;
};

std::vector<HeldKey> heldModifierKeys(Display* display, const KeyMap& map) {
    char keys[32];
    XQueryKeymap(display, keys);
    std::vector<HeldKey> held;
    for (int keycode = 0; keycode < 256; ++keycode) {
        if ((keys[keycode / 8] & (1 << (keycode % 8))) == 0) continue;
        const Modifier modifier = modifierOf(map.symbol(keycode));
        if (modifier != kNoModifier) held.push_back({static_cast<KeyCode>(keycode), modifier});
    }
    return held;
}

bool anyOtherKeyHeld(Display* display, const KeyMap& map) {
    char keys[32];
    XQueryKeymap(display, keys);
    for (int keycode = 0; keycode < 256; ++keycode) {
        if ((keys[keycode / 8] & (1 << (keycode % 8))) == 0) continue;
        const KeySym keysym = map.symbol(keycode);
        if (modifierOf(keysym) == kNoModifier && !IsModifierKey(keysym) && keysym != XK_Caps_Lock &&
            keysym != XK_Num_Lock) {
            return true;
        }
    }
    return false;
}

// Waits for the user to let go of every key that is no modifier; false when one is still down at
// the deadline.
bool waitForOtherKeysUp(Display* display, const KeyMap& map) {
    const auto deadline = std::chrono::steady_clock::now() + kKeyReleaseWait;
    while (anyOtherKeyHeld(display, map)) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(kModifierPollInterval);
    }
    return true;
}

// Waits a little for the user to let go of held modifiers outside `keep` (typically those of the
// shortcut that started the operation), then releases the ones still down so that they do not
// combine with the keys we send.
void releaseUserModifiers(Display* display, const KeyMap& map, Modifier keep) {
    const auto deadline = std::chrono::steady_clock::now() + kModifierReleaseWait;
    for (;;) {
        std::vector<HeldKey> held;
        for (const HeldKey& key : heldModifierKeys(display, map)) {
            if (!has(keep, key.modifier)) held.push_back(key);
        }
        if (held.empty()) return;
        if (std::chrono::steady_clock::now() >= deadline) {
            for (const HeldKey& key : held) XTestFakeKeyEvent(display, key.keycode, False, CurrentTime);
            XSync(display, False);
            return;
        }
        std::this_thread::sleep_for(kModifierPollInterval);
    }
}

void tap(Display* display, KeyCode keycode) {
    XTestFakeKeyEvent(display, keycode, True, CurrentTime);
    XTestFakeKeyEvent(display, keycode, False, CurrentTime);
}

void type(Display* display, const Stroke& stroke, KeyCode shiftKey) {
    if (stroke.shift) XTestFakeKeyEvent(display, shiftKey, True, CurrentTime);
    tap(display, stroke.keycode);
    if (stroke.shift) XTestFakeKeyEvent(display, shiftKey, False, CurrentTime);
}

// Maps each key to its keysym on both shift levels, one request per run of adjacent key codes.
void mapKeys(Display* display, const std::map<KeyCode, KeySym>& keys) {
    for (auto it = keys.begin(); it != keys.end();) {
        const KeyCode first = it->first;
        std::vector<KeySym> syms;
        KeyCode next = first;
        for (; it != keys.end() && it->first == next; ++it, ++next) {
            syms.push_back(it->second);
            syms.push_back(it->second);
        }
        XChangeKeyboardMapping(display, first, 2, syms.data(), static_cast<int>(syms.size() / 2));
    }
    XSync(display, False);
}

KeySym keysymFor(char32_t cp) {
    if (cp == U'\n' || cp == U'\r') return XK_Return;
    if (cp == U'\t') return XK_Tab;
    if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) return NoSymbol;
    if (cp < 0x100) return cp;  // Latin-1 keysyms are the code points themselves
    return 0x01000000 | cp;
}

std::vector<KeySym> keysymsFor(const std::string& text) {
    const std::u32string codePoints = decodeUtf8(text);
    std::vector<KeySym> keysyms;
    for (std::size_t i = 0; i < codePoints.size(); ++i) {
        if (codePoints[i] == U'\r' && i + 1 < codePoints.size() && codePoints[i + 1] == U'\n') continue;
        const KeySym keysym = keysymFor(codePoints[i]);
        if (keysym != NoSymbol) keysyms.push_back(keysym);
    }
    return keysyms;
}

const std::pair<Modifier, KeySym> kModifierKeys[] = {{Modifier::Control, XK_Control_L},
                                                     {Modifier::Shift, XK_Shift_L},
                                                     {Modifier::Alt, XK_Alt_L},
                                                     {Modifier::Super, XK_Super_L}};

KeySym chordKeysym(ChordKey key) {
    switch (key) {
    case ChordKey::V:
        return XK_v;
    case ChordKey::C:
        return XK_c;
    case ChordKey::Insert:
        return XK_Insert;
    case ChordKey::Right:
        return XK_Right;
    }
    return NoSymbol;
}

}  // namespace

X11Keyboard::X11Keyboard() : display_(openX11Display()) {
    int eventBase, errorBase, major, minor;
    if (display_ && !XTestQueryExtension(display_, &eventBase, &errorBase, &major, &minor)) {
        closeX11Display(display_);
        display_ = nullptr;
    }
}

X11Keyboard::~X11Keyboard() {
    if (display_) closeX11Display(display_);
}

bool X11Keyboard::connected() const { return display_ != nullptr; }

Modifier X11Keyboard::heldModifiers() {
    if (!display_) return kNoModifier;
    Modifier held = kNoModifier;
    for (const HeldKey& key : heldModifierKeys(display_, KeyMap(display_))) held = held | key.modifier;
    return held;
}

bool X11Keyboard::sendChord(const Chord& chord) {
    if (!display_) return false;
    const KeyMap map(display_);
    if (!waitForOtherKeysUp(display_, map)) return false;
    releaseUserModifiers(display_, map, chord.modifiers);

    std::vector<KeyCode> modifiers;
    for (const auto& [modifier, keysym] : kModifierKeys) {
        if (!has(chord.modifiers, modifier)) continue;
        if (const KeyCode keycode = map.keyWith(keysym)) modifiers.push_back(keycode);
    }
    const KeySym keysym = chordKeysym(chord.key);
    const auto stroke = map.typingStroke(keysym);
    KeyCode key = stroke && !stroke->shift ? stroke->keycode : 0;
    const std::vector<KeyCode> spare = map.spareKeys();
    const bool borrowed = key == 0 && !spare.empty();
    if (borrowed) {
        key = spare.front();
        mapKeys(display_, {{key, keysym}});
    }
    if (key == 0) return false;

    for (KeyCode modifier : modifiers) XTestFakeKeyEvent(display_, modifier, True, CurrentTime);
    tap(display_, key);
    for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) {
        XTestFakeKeyEvent(display_, *it, False, CurrentTime);
    }
    XSync(display_, False);
    if (borrowed) {
        std::this_thread::sleep_for(kRestoreSettle);
        mapKeys(display_, {{key, NoSymbol}});
    }
    return true;
}

void X11Keyboard::typeText(const std::string& text) {
    if (!display_) return;
    const std::vector<KeySym> keysyms = keysymsFor(text);
    if (keysyms.empty()) return;
    const KeyMap map(display_);
    releaseUserModifiers(display_, map, kNoModifier);
    const KeyCode capsLock = map.capsLocked() ? map.keyWith(XK_Caps_Lock) : 0;
    if (capsLock) tap(display_, capsLock);

    // The text goes out in runs: each run's characters that no key types as things stand are mapped
    // onto spare keys at once, then the run is typed. Runs take turns between two halves of the
    // spare keys, so that a run's keys keep their mapping while the next run is typed: slow programs
    // get that much longer to translate them.
    const KeyCode shiftKey = map.keyWith(XK_Shift_L);
    const std::vector<KeyCode> spare = map.spareKeys();
    const std::size_t half = spare.size() > 1 ? spare.size() / 2 : spare.size();
    const std::array<std::vector<KeyCode>, 2> pools{
        std::vector<KeyCode>(spare.begin(), spare.begin() + static_cast<long>(half)),
        std::vector<KeyCode>(spare.end() - static_cast<long>(half), spare.end())};
    std::map<KeyCode, KeySym> used;
    int remappedRuns = 0;
    std::size_t next = 0;
    while (next < keysyms.size()) {
        const std::vector<KeyCode>& pool = pools[remappedRuns % 2];
        std::map<KeySym, KeyCode> borrowed;
        std::vector<Stroke> run;
        for (; next < keysyms.size(); ++next) {
            std::optional<Stroke> stroke = map.typingStroke(keysyms[next]);
            if (stroke && stroke->shift && shiftKey == 0) stroke.reset();
            if (!stroke) {
                const auto known = borrowed.find(keysyms[next]);
                if (known != borrowed.end()) {
                    stroke = Stroke{known->second, false};
                } else if (borrowed.size() < pool.size()) {
                    stroke = Stroke{pool[borrowed.size()], false};
                    borrowed.emplace(keysyms[next], stroke->keycode);
                } else if (pool.empty()) {
                    continue;  // no way to type this character
                } else {
                    break;  // this half of the spare keys is taken: the next run begins here
                }
            }
            run.push_back(*stroke);
        }
        if (!borrowed.empty()) {
            if (remappedRuns > 0) std::this_thread::sleep_for(kRemapSettle);
            std::map<KeyCode, KeySym> mapping;
            for (const auto& [keysym, keycode] : borrowed) mapping[keycode] = keysym;
            mapKeys(display_, mapping);
            for (const auto& entry : mapping) used[entry.first] = NoSymbol;
            ++remappedRuns;
        }
        for (const Stroke& stroke : run) type(display_, stroke, shiftKey);
        XSync(display_, False);
    }
    if (!used.empty()) {
        std::this_thread::sleep_for(kRestoreSettle);
        mapKeys(display_, used);
    }
    if (capsLock) tap(display_, capsLock);
    XSync(display_, False);
}

}  // namespace parlex::os
