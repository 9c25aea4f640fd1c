/*
 * Types chords and text by sending key events through a virtual keyboard that the compositor
 * creates. The constructor connects, binds the seat and the manager, creates the keyboard and
 * spends a first Shift press on it; sendChord and typeText do nothing without a keyboard. Both
 * install the keymap they need before any key, since key numbers have no meaning without it, and
 * end with a round trip.
 */
#include "virtual_keyboard.h"

#include <QString>
#include <chrono>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>
#include <wayland-client.h>

#include "wayland_globals.h"
#include "virtual_keyboard_interfaces.h"

namespace parlex::os {

namespace {

constexpr std::uint32_t kXkbV1Format = 1;
constexpr std::uint32_t kReleased = 0, kPressed = 1;
// Between keys, so that the application reads each (and a paste has its chord before the restore).
constexpr auto kKeyGap = std::chrono::milliseconds(2);

// Keeps the low 32 bits, so the value wraps about every 49.7 days.
std::uint32_t milliseconds() {
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count());
}

}  // namespace

VirtualKeyboard::VirtualKeyboard() {
    display_ = wl_display_connect(nullptr);
    if (!display_) return;
    bindGlobals(display_, {{&wl_seat_interface, 1, 1, &seat_}, {&wlr::virtualKeyboardManager, 1, 1, &manager_}});
    if (!seat_ || !manager_) return;
    keyboard_ = wl_proxy_marshal_flags(manager_, wlr::request::kCreateVirtualKeyboard, &wlr::virtualKeyboard,
                                       wl_proxy_get_version(manager_), 0, seat_, nullptr);
    if (!useKeymap(virtualKeymap())) return;
    // The key the new keyboard loses: one that types nothing on its own.
    key(VirtualKeymap::kShift, true);
    key(VirtualKeymap::kShift, false);
    sync();
}

VirtualKeyboard::~VirtualKeyboard() {
    if (keyboard_) wl_proxy_marshal_flags(keyboard_, wlr::request::kKeyboardDestroy, nullptr, 1, WL_MARSHAL_FLAG_DESTROY);
    if (manager_) wl_proxy_destroy(manager_);
    if (seat_) wl_proxy_destroy(seat_);
    if (display_) wl_display_disconnect(display_);
}

// The keymap travels as a file the compositor maps; it is sent only when it changes.
bool VirtualKeyboard::useKeymap(const VirtualKeymap& keymap) {
    if (!keyboard_) return false;
    // Chords sent one after another reuse the installed keymap; text with other characters
    // replaces it, and the next chord then sends the chord keymap again.
    if (keymap.text == keymapText_) return true;
    const int fd = memfd_create("parlex-keymap", MFD_CLOEXEC);
    if (fd < 0) return false;
    const std::size_t size = keymap.text.size() + 1;  // with its terminating zero
    bool written = ::write(fd, keymap.text.c_str(), size) == static_cast<ssize_t>(size);
    if (written) {
        // libwayland duplicates the descriptor while marshalling, so ours can be closed right
        // after.
        wl_proxy_marshal_flags(keyboard_, wlr::request::kKeymap, nullptr, 1, 0, kXkbV1Format, fd,
                               static_cast<std::uint32_t>(size));
        keymapText_ = keymap.text;
    }
    ::close(fd);
    return written;
}

void VirtualKeyboard::key(std::uint32_t key, bool down) {
    wl_proxy_marshal_flags(keyboard_, wlr::request::kKey, nullptr, 1, 0, milliseconds(), key, down ? kPressed : kReleased);
    // Flushed before the pause, so that the gap separates keys on their way out and not keys still
    // sitting in the buffer.
    wl_display_flush(display_);
    std::this_thread::sleep_for(kKeyGap);
}

void VirtualKeyboard::modifiers(std::uint32_t mask) {
    wl_proxy_marshal_flags(keyboard_, wlr::request::kModifiers, nullptr, 1, 0, mask, 0u, 0u, 0u);
}

// Everything sent has reached the compositor.
void VirtualKeyboard::sync() { wl_display_roundtrip(display_); }

bool VirtualKeyboard::sendChord(const Chord& chord) {
    if (!keyboard_ || !useKeymap(virtualKeymap())) return false;
    const std::pair<Modifier, std::uint32_t> modifierKeys[] = {
        {Modifier::Control, VirtualKeymap::kControl}, {Modifier::Shift, VirtualKeymap::kShift},
        {Modifier::Alt, VirtualKeymap::kAlt}, {Modifier::Super, VirtualKeymap::kSuper}};
    // The modifier state goes out as an event of its own after each modifier key, built up one bit
    // at a time. Control+Shift+V sends masks 4 and 5, then 1 and 0 as Control and Shift are
    // released.
    std::uint32_t mask = 0;
    for (const auto& [modifier, modifierKey] : modifierKeys) {
        if (!has(chord.modifiers, modifier)) continue;
        key(modifierKey, true);
        mask |= VirtualKeymap::maskOf(modifier);
        modifiers(mask);
    }
    key(VirtualKeymap::keyOf(chord.key), true);
    key(VirtualKeymap::keyOf(chord.key), false);
    for (const auto& [modifier, modifierKey] : modifierKeys) {
        if (!has(chord.modifiers, modifier)) continue;
        key(modifierKey, false);
        mask &= ~VirtualKeymap::maskOf(modifier);
        modifiers(mask);
    }
    modifiers(0);
    sync();
    // The round trip has brought in any protocol or connection error by now. Success means the
    // compositor took the keys, not that an application acted on them.
    return wl_display_get_error(display_) == 0;
}

void VirtualKeyboard::typeText(const std::string& text) {
    const std::u32string characters = QString::fromStdString(text).toStdU32String();
    const VirtualKeymap keymap = virtualKeymap(characters);
    if (!keyboard_ || !useKeymap(keymap)) return;
    // Each character's key yields it without Shift, so no modifier may be active while typing.
    modifiers(0);
    for (const char32_t character : characters) {
        const auto found = keymap.characterKeys.find(character);
        // A character the keymap has no key for is skipped, and the rest are still typed.
        if (found == keymap.characterKeys.end()) continue;
        key(found->second, true);
        key(found->second, false);
    }
    sync();
}

}  // namespace parlex::os
