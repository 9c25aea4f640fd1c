/*
 * Sends key events to KWin over a private Wayland connection, choosing keys by the user's own
 * keymap. The constructor binds the seat and the fake input and waits for the keymap, which the
 * seat's keyboard delivers through a listener to useKeymap. Chords and text then become single
 * presses and releases, each flushed and followed by a short pause. Events are dispatched only in
 * roundtrips, so a layout change is taken in at the sync that starts a chord or a text.
 */
#include "fake_input_keyboard.h"

#include <QString>
#include <chrono>
#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include "fake-input-client.h"
#include "keymap_keys.h"
#include "platform/wayland/wayland_globals.h"

namespace parlex::os {

namespace {

constexpr std::uint32_t kFakeInputVersion = 4;  // the first with keyboard keys
constexpr std::uint32_t kReleased = 0, kPressed = 1;
// Between keys, so that the application reads each (and a paste has its chord before the restore).
constexpr auto kKeyGap = std::chrono::milliseconds(2);

// The descriptor belongs to this client once received, so it is closed on each path, also when the
// format is unknown or the mapping fails. The text is compiled before it is unmapped, so nothing
// keeps a pointer into it.
void keymap(void* data, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size) {
    if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 0) {
        void* text = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (text != MAP_FAILED) {
            static_cast<FakeInputKeyboard*>(data)->useKeymap(static_cast<const char*>(text));
            ::munmap(text, size);
        }
    }
    ::close(fd);
}
// Parlex's connection never has the keyboard focus: only the keymap matters.
void enter(void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {}
void leave(void*, wl_keyboard*, uint32_t, wl_surface*) {}
void keyEvent(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t) {}
void modifiers(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {}
// libwayland aborts on an event whose handler is null, hence the empty functions. The last slot,
// repeat_info, can stay null because the seat is bound at version 1 and that event came with
// version 4.
const wl_keyboard_listener kKeyboardListener = {keymap, enter, leave, keyEvent, modifiers, nullptr};

// Chords press the left key only, but releases cover both sides, since the user may be holding
// either.
struct ModifierKeys {
    Modifier modifier;
    std::uint32_t left;
    std::uint32_t right;
};
constexpr ModifierKeys kModifierKeys[] = {
    {Modifier::Control, KEY_LEFTCTRL, KEY_RIGHTCTRL},
    {Modifier::Shift, KEY_LEFTSHIFT, KEY_RIGHTSHIFT},
    {Modifier::Alt, KEY_LEFTALT, KEY_RIGHTALT},
    {Modifier::Super, KEY_LEFTMETA, KEY_RIGHTMETA},
};

}  // namespace

FakeInputKeyboard::FakeInputKeyboard() {
    display_ = wl_display_connect(nullptr);
    if (!display_) return;
    wl_proxy* seat = nullptr;
    wl_proxy* input = nullptr;
    bindGlobals(display_, {{&wl_seat_interface, 1, 1, &seat},
                           {&org_kde_kwin_fake_input_interface, kFakeInputVersion, kFakeInputVersion, &input}});
    seat_ = reinterpret_cast<wl_seat*>(seat);
    input_ = reinterpret_cast<org_kde_kwin_fake_input*>(input);
    // Each early return leaves `input_` null, which makes permitted() false and the sending
    // methods do nothing.
    if (!input_) return;
    org_kde_kwin_fake_input_authenticate(input_, "Parlex", "Types dictated and rewritten text into the application you write in");
    // Must exist before the roundtrip below, in which useKeymap compiles the keymap with it.
    xkb_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (seat_) {
        keyboard_ = wl_seat_get_keyboard(seat_);
        wl_keyboard_add_listener(keyboard_, &kKeyboardListener, this);
    }
    // Sends the requests and dispatches the replies, so a keymap the compositor sends for the new
    // keyboard is in place when the constructor returns.
    wl_display_roundtrip(display_);
}

// Members may be null after an early return. The Wayland objects go before the connection they
// belong to.
FakeInputKeyboard::~FakeInputKeyboard() {
    if (keymap_) xkb_keymap_unref(keymap_);
    if (xkb_) xkb_context_unref(xkb_);
    if (keyboard_) wl_keyboard_destroy(keyboard_);
    if (input_) org_kde_kwin_fake_input_destroy(input_);
    if (seat_) wl_seat_destroy(seat_);
    if (display_) wl_display_disconnect(display_);
}

void FakeInputKeyboard::useKeymap(const char* text) {
    xkb_keymap* keymap = xkb_keymap_new_from_string(xkb_, text, XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
    // Text that does not compile leaves the previous keymap in use.
    if (!keymap) return;
    if (keymap_) xkb_keymap_unref(keymap_);
    keymap_ = keymap;
}

// The key that types `keysym` alone on the user's layout, `fallback` (its place on a US keyboard)
// when none does.
std::uint32_t FakeInputKeyboard::keyTyping(std::uint32_t keysym, std::uint32_t fallback) {
    const auto stroke = strokeFor(keymap_, keysym);
    // A key that needs Shift is no use here, as it would turn Ctrl+V into Ctrl+Shift+V.
    return stroke && !stroke->shift ? stroke->key : fallback;
}

void FakeInputKeyboard::key(std::uint32_t key, bool down) {
    org_kde_kwin_fake_input_keyboard_key(input_, key, down ? kPressed : kReleased);
    // Without the flush, the event could wait in the client's buffer during the pause and reach
    // KWin together with the next one.
    wl_display_flush(display_);
    std::this_thread::sleep_for(kKeyGap);
}

// Everything sent has reached the compositor, and a new keymap with it.
bool FakeInputKeyboard::sync() { return wl_display_roundtrip(display_) >= 0; }

// Blocks for at least 2 ms per event: Ctrl+V sends six releases for the other three modifiers,
// then four events of its own, so 20 ms or more.
bool FakeInputKeyboard::sendChord(const Chord& chord) {
    if (!input_ || !sync()) return false;
    for (const ModifierKeys& keys : kModifierKeys) {
        if (has(chord.modifiers, keys.modifier)) continue;
        key(keys.left, false);
        key(keys.right, false);
    }
    // Letters are looked up because layouts move them: on Dvorak, c sits where a US keyboard has
    // I. Insert and Right are taken by position.
    std::uint32_t main = 0;
    switch (chord.key) {
    case ChordKey::V: main = keyTyping(XKB_KEY_v, KEY_V); break;
    case ChordKey::C: main = keyTyping(XKB_KEY_c, KEY_C); break;
    case ChordKey::Insert: main = KEY_INSERT; break;
    case ChordKey::Right: main = KEY_RIGHT; break;
    }
    for (const ModifierKeys& keys : kModifierKeys) {
        if (has(chord.modifiers, keys.modifier)) key(keys.left, true);
    }
    key(main, true);
    key(main, false);
    // Released in reverse: Ctrl+Shift+V presses Ctrl, Shift, V and lets go of V, Shift, Ctrl.
    for (auto keys = std::rbegin(kModifierKeys); keys != std::rend(kModifierKeys); ++keys) {
        if (has(chord.modifiers, keys->modifier)) key(keys->left, false);
    }
    // True means that the compositor has handled the events, not that the application has acted on
    // them.
    return sync();
}

void FakeInputKeyboard::typeText(const std::string& text) {
    if (!input_ || !sync()) return;
    // A modifier still held would turn the letters into shortcuts.
    for (const ModifierKeys& keys : kModifierKeys) {
        key(keys.left, false);
        key(keys.right, false);
    }
    // Goes by code point, so a character outside the basic plane is looked up once and not as two
    // surrogates.
    for (const char32_t character : QString::fromStdString(text).toStdU32String()) {
        // xkb_utf32_to_keysym would make a newline Linefeed, which is not what the Enter key
        // gives.
        const std::uint32_t keysym = character == U'\n' ? XKB_KEY_Return
                                     : character == U'\t' ? XKB_KEY_Tab
                                                           : xkb_utf32_to_keysym(character);
        const auto stroke = strokeFor(keymap_, keysym);
        if (!stroke) continue;
        // Shift is pressed and released for each character that needs it, so it cannot carry over:
        // "Ab" on a US layout sends Shift down, A down, A up, Shift up, B down, B up.
        if (stroke->shift) key(KEY_LEFTSHIFT, true);
        key(stroke->key, true);
        key(stroke->key, false);
        if (stroke->shift) key(KEY_LEFTSHIFT, false);
    }
    sync();
}

}  // namespace parlex::os
