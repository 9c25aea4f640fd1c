#pragma once

#include <memory>

#include "platform/shortcut_grabber.h"

namespace parlex::os {

// Shortcuts on Windows: a low-level keyboard hook, on a thread of its own with its own message
// loop (the system drops a hook that answers late), sees every key before any window does. It
// swallows the presses, repeats and releases of grabbed chords (a held key gives one press and one
// release) and posts them to a message-only window of the thread that made the grabber, where the
// listener hears them as that thread runs its message loop. Parlex's own synthetic keys pass.
// Each chord is also registered as a system hot key, which holds it against other programs and
// tells when another program already holds it. The key of a character is looked up on the
// keyboard layout of the foreground window's thread; the listener hears of a layout change when
// a key is pressed under another layout.
class WindowsShortcutGrabber : public ShortcutGrabber {
public:
    WindowsShortcutGrabber();
    ~WindowsShortcutGrabber() override;
    WindowsShortcutGrabber(const WindowsShortcutGrabber&) = delete;
    WindowsShortcutGrabber& operator=(const WindowsShortcutGrabber&) = delete;

    void setListener(Listener listener) override;
    bool available() override;
    std::optional<GrabFailure> grab(const KeyChord& chord, const std::string& name) override;
    void release(const KeyChord& chord) override;
    std::vector<LayoutKey> layoutKeys() override;

private:
    class Hook;
    std::unique_ptr<Hook> hook_;
};

}  // namespace parlex::os
