#pragma once

#include <string>

#include "platform/keyboard.h"

struct wl_display;
struct wl_keyboard;
struct wl_seat;
struct org_kde_kwin_fake_input;
struct xkb_context;
struct xkb_keymap;

namespace parlex::os {

// Synthetic keys through KWin's fake input, which KWin grants a program whose desktop entry asks
// for it (X-KDE-Wayland-Interfaces): the keys go to the focused window as the user's keyboard's
// would, read with the user's layout, whose keymap the seat's keyboard gives. Modifiers the user
// may still hold that are not part of a chord are released for it (the compositor does not tell
// other programs which keys are down). Characters no key of the layout types, alone or with Shift,
// cannot be typed this way and are left out. On a Wayland connection of its own that only the
// calling thread uses; without the grant the object is inert and not permitted.
class FakeInputKeyboard : public Keyboard {
public:
    FakeInputKeyboard();
    ~FakeInputKeyboard() override;
    FakeInputKeyboard(const FakeInputKeyboard&) = delete;
    FakeInputKeyboard& operator=(const FakeInputKeyboard&) = delete;

    bool permitted() override { return input_ != nullptr; }
    Modifier heldModifiers() override { return Modifier::None; }
    bool sendChord(const Chord& chord) override;
    void typeText(const std::string& text) override;

    // Called with the seat keyboard's keymap (XKB's text format).
    void useKeymap(const char* text);

private:
    std::uint32_t keyTyping(std::uint32_t keysym, std::uint32_t fallback);
    void key(std::uint32_t key, bool down);
    bool sync();

    wl_display* display_ = nullptr;
    wl_seat* seat_ = nullptr;
    wl_keyboard* keyboard_ = nullptr;
    org_kde_kwin_fake_input* input_ = nullptr;
    xkb_context* xkb_ = nullptr;
    xkb_keymap* keymap_ = nullptr;
};

}  // namespace parlex::os
