#pragma once

#include <cstdint>
#include <string>

#include "platform/keyboard.h"
#include "virtual_keymap.h"

struct wl_display;
struct wl_proxy;

namespace parlex::os {

// Synthetic keys through the compositor's virtual-keyboard protocol, on a Wayland connection of its
// own that only the calling thread uses. One virtual keyboard lives as long as this object: a
// keyboard that has just appeared loses its first key, so the keyboard is made once and that first
// key is one that types nothing. The virtual keyboard's modifiers replace the user's while it types,
// so a modifier the user still holds does not combine with a chord. Without the protocol the object
// is inert and not permitted.
class VirtualKeyboard : public Keyboard {
public:
    VirtualKeyboard();
    ~VirtualKeyboard() override;
    VirtualKeyboard(const VirtualKeyboard&) = delete;
    VirtualKeyboard& operator=(const VirtualKeyboard&) = delete;

    bool permitted() override { return keyboard_ != nullptr; }
    // The compositor does not tell other programs which keys are down.
    Modifier heldModifiers() override { return Modifier::None; }
    bool sendChord(const Chord& chord) override;
    void typeText(const std::string& text) override;

private:
    bool useKeymap(const VirtualKeymap& keymap);
    void key(std::uint32_t key, bool down);
    void modifiers(std::uint32_t mask);
    void sync();

    wl_display* display_ = nullptr;
    wl_proxy* seat_ = nullptr;
    wl_proxy* manager_ = nullptr;
    wl_proxy* keyboard_ = nullptr;
    std::string keymapText_;
};

}  // namespace parlex::os
