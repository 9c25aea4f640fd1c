// Runs against a real X server: needs DISPLAY (for instance an Xvfb), skipped without one.
#include "platform/x11/x11_keyboard.h"

#include <gtest/gtest.h>

#include <memory>

#include "unserved_display.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "os/utf8.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <poll.h>

namespace parlex::os {
namespace {

using namespace std::chrono_literals;

// One press as the focused window saw it: the translated symbol and the modifier mask the event
// carried.
struct Press {
    KeySym keysym;
    unsigned state;
};

// A window with the keyboard focus that notes each key press as it arrives, translated the way
// plain Xlib programs translate keys (with the keyboard mapping of that moment).
class KeyTarget {
public:
    KeyTarget() : display_(XOpenDisplay(nullptr)) {
        window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 200, 100, 0, 0, 0);
        // StructureNotifyMask is what delivers the MapNotify awaited below; without it the loop
        // would block for good.
        XSelectInput(display_, window_, KeyPressMask | StructureNotifyMask);
        XMapWindow(display_, window_);
        XEvent event;
        // The X server refuses to focus a window that is not viewable, so the focus is set only
        // after the window is mapped.
        do XNextEvent(display_, &event);
        while (event.type != MapNotify);
        XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
        // Makes the server process the focus request before the constructor returns, as the keys
        // will come from another connection.
        XSync(display_, False);
        // Started in the body because run() uses mutex_ and presses_, which are declared after
        // thread_. From here until the join, only this thread uses display_.
        thread_ = std::thread([this] { run(); });
    }
    ~KeyTarget() {
        // run() sees the flag after at most one 20 ms poll. The connection is closed only after
        // the join, when nothing reads from it any more.
        stop_ = true;
        thread_.join();
        XCloseDisplay(display_);
    }

    std::vector<Press> presses() {
        // Hands out a copy made under the lock, so callers can walk it while further presses
        // arrive.
        std::lock_guard lock(mutex_);
        return presses_;
    }

    // The text typed so far; modifier keys type nothing.
    std::string typed() {
        std::u32string text;
        for (const Press& press : presses()) {
            // Return is handled by itself because its keysym lies outside both character ranges
            // below.
            if (press.keysym == XK_Return) {
                text += U'\n';
            } else if (press.keysym >= 0x20 && press.keysym < 0x100) {
                // Keysyms in this range equal their Latin-1 codes: ö is 0xF6 in both.
                text += static_cast<char32_t>(press.keysym);
            } else if ((press.keysym & 0xFF000000) == 0x01000000) {
                // Other characters can arrive as 0x01000000 plus the code point: 你, U+4F60, is
                // 0x01004F60, and the mask gives back 0x4F60.
                text += static_cast<char32_t>(press.keysym & 0xFFFFFF);
            }
        }
        return encodeUtf8(text);
    }

    // Waits until `done` holds or two seconds have passed.
    template <typename Done>
    void waitUntil(Done done) {
        // Reports nothing when time runs out, so callers check their condition again afterwards.
        const auto deadline = std::chrono::steady_clock::now() + 2s;
        while (!done() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(10ms);
    }

private:
    void run() {
        while (!stop_) {
            // Xlib's own queue is checked before the socket, since events it has already read no
            // longer make the socket readable. The short timeout lets the loop notice stop_.
            if (XPending(display_) == 0) {
                pollfd fd{ConnectionNumber(display_), POLLIN, 0};
                poll(&fd, 1, 20);
                continue;
            }
            XEvent event;
            XNextEvent(display_, &event);
            // Xlib caches the mapping per connection. Without the refresh, a key code given a new
            // symbol while typing would still be translated to its old one.
            if (event.type == MappingNotify) XRefreshKeyboardMapping(&event.xmapping);
            if (event.type != KeyPress) continue;
            KeySym keysym = NoSymbol;
            char buffer[16];
            XLookupString(&event.xkey, buffer, sizeof buffer, &keysym, nullptr);
            std::lock_guard lock(mutex_);
            presses_.push_back({keysym, event.xkey.state});
        }
    }

    Display* display_;
    Window window_;
    std::atomic<bool> stop_ = false;
    std::thread thread_;
    std::mutex mutex_;
    std::vector<Press> presses_;
};

// Key codes with no symbol at all.
int spareKeyCount() {
    // A fresh connection has no cached mapping, so the count reflects what the server holds now.
    Display* display = XOpenDisplay(nullptr);
    int min, max, perKey;
    XDisplayKeycodes(display, &min, &max);
    KeySym* syms = XGetKeyboardMapping(display, static_cast<KeyCode>(min), max - min + 1, &perKey);
    int spare = 0;
    // The table has perKey symbols for each key code, row after row. A key is spare only if its
    // whole row is NoSymbol.
    for (int key = 0; key <= max - min; ++key) {
        bool empty = true;
        for (int i = 0; i < perKey; ++i) empty = empty && syms[key * perKey + i] == NoSymbol;
        spare += empty;
    }
    XFree(syms);
    XCloseDisplay(display);
    return spare;
}

class X11KeyboardTest : public testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display (DISPLAY)";
    }
};

// Uses no fixture, so it also runs where DISPLAY is unset. The last two calls have no expectation
// of their own; they only have to return.
TEST(X11KeyboardWithoutDisplay, IsInert) {
    const std::unique_ptr<X11Keyboard> made(makeWithoutDisplay<X11Keyboard>());
    X11Keyboard& keyboard = *made;

    EXPECT_FALSE(keyboard.connected());
    EXPECT_EQ(keyboard.heldModifiers(), Modifier{});
    keyboard.sendChord({Modifier::Control, ChordKey::V});
    keyboard.typeText("nowhere");
}

struct TypingCase {
    const char* name;
    std::string text;
};

class X11KeyboardTyping : public X11KeyboardTest, public testing::WithParamInterface<TypingCase> {};

TEST_P(X11KeyboardTyping, TypesAnyScriptAndPutsTheKeyboardMappingBack) {
    X11Keyboard keyboard;
    ASSERT_TRUE(keyboard.connected());
    // Counted before and after typing: a symbol left behind on a formerly empty key would lower
    // the second count.
    const int spareBefore = spareKeyCount();
    // Must have the focus before typing starts, because the keys go to whichever window holds it.
    KeyTarget target;

    keyboard.typeText(GetParam().text);

    target.waitUntil([&] { return target.typed() == GetParam().text; });
    EXPECT_EQ(target.typed(), GetParam().text);
    EXPECT_EQ(spareKeyCount(), spareBefore);
}

std::string manyDistinctCharacters() {
    std::u32string text;
    // Forty characters, U+4E00 to U+4E27, none repeated, so no two of them can share a symbol.
    for (char32_t cp = 0x4E00; cp < 0x4E00 + 40; ++cp) text += cp;
    return encodeUtf8(text);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, X11KeyboardTyping,
    testing::Values(TypingCase{"MixedScripts", "Hello, wörld — 你好 🎉 שלום\nOK!"},
                    TypingCase{"MoreCharactersThanSpareKeys", manyDistinctCharacters()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(X11KeyboardTest, ChordLeavesOutAModifierTheUserStillHolds) {
    X11Keyboard keyboard;
    KeyTarget target;
    Display* user = XOpenDisplay(nullptr);
    // A second connection plays the user. The sync makes sure that the server has Shift down
    // before the keyboard asks for the held modifiers.
    XTestFakeKeyEvent(user, XKeysymToKeycode(user, XK_Shift_L), True, CurrentTime);
    XSync(user, False);

    EXPECT_EQ(keyboard.heldModifiers(), Modifier::Shift);
    keyboard.sendChord({Modifier::Control, ChordKey::V});

    std::vector<unsigned> statesOfV;
    target.waitUntil([&] {
        // presses() returns the whole history each time, so the list is rebuilt on every poll
        // instead of counting a press twice.
        statesOfV.clear();
        for (const Press& press : target.presses()) {
            // Both cases are accepted here so that a press with Shift still active is caught and
            // then fails on its state.
            if (press.keysym == XK_v || press.keysym == XK_V) statesOfV.push_back(press.state);
        }
        return !statesOfV.empty();
    });
    // Exactly one press with Control and nothing else; a Shift bit in the state would fail the
    // comparison.
    EXPECT_EQ(statesOfV, std::vector<unsigned>{ControlMask});
    // The test never lets go of Shift itself, so an empty result means that sendChord lifted it
    // and did not press it again.
    EXPECT_EQ(keyboard.heldModifiers(), Modifier{});
    XCloseDisplay(user);
}

// The user holds a key (as the key of a global shortcut is held when its press fires).
class HeldKey {
public:
    // keycode_ is looked up through display_, so display_ has to stay declared first.
    explicit HeldKey(KeySym keysym) : display_(XOpenDisplay(nullptr)), keycode_(XKeysymToKeycode(display_, keysym)) {
        XTestFakeKeyEvent(display_, keycode_, True, CurrentTime);
        XSync(display_, False);
    }
    ~HeldKey() {
        // Keeps the key from staying down on the server for later tests, also when a test never
        // calls release().
        release();
        XCloseDisplay(display_);
    }
    void release() {
        XTestFakeKeyEvent(display_, keycode_, False, CurrentTime);
        XSync(display_, False);
    }

private:
    Display* display_;
    KeyCode keycode_;
};

bool pressedV(KeyTarget& target) {
    for (const Press& press : target.presses()) {
        if (press.keysym == XK_v || press.keysym == XK_V) return true;
    }
    return false;
}

TEST_F(X11KeyboardTest, ChordWaitsForTheUserToLetGoOfTheShortcutKey) {
    X11Keyboard keyboard;
    KeyTarget target;
    HeldKey space(XK_space);
    std::thread user([&] {
        // The clock starts just after this thread does, so the measured wait can fall a little
        // under 300 ms; the 250 ms bound below allows for that.
        std::this_thread::sleep_for(300ms);
        space.release();
    });
    const auto start = std::chrono::steady_clock::now();

    const bool sent = keyboard.sendChord({Modifier::Control, ChordKey::V});

    const auto waited = std::chrono::steady_clock::now() - start;
    user.join();
    EXPECT_TRUE(sent);
    EXPECT_GE(waited, 250ms);
    target.waitUntil([&] { return pressedV(target); });
    EXPECT_TRUE(pressedV(target));
}

TEST_F(X11KeyboardTest, ChordIsNotSentWhileAKeyStaysDown) {
    X11Keyboard keyboard;
    KeyTarget target;
    HeldKey g(XK_g);

    EXPECT_FALSE(keyboard.sendChord({Modifier::Control, ChordKey::V}));

    // A press that must not happen cannot be waited for, so a wrongly sent chord gets 200 ms to
    // arrive.
    std::this_thread::sleep_for(200ms);
    EXPECT_FALSE(pressedV(target));
}

}  // namespace
}  // namespace parlex::os
