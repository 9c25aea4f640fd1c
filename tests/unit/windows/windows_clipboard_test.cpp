// The Windows clipboard against other programs in the same Wine session.
#include "platform/windows/windows_clipboard.h"

#include <gtest/gtest.h>

#include "os/clipboard_paste.h"
#include "os/system_clock.h"
#include "platform/windows/windows_desktop.h"
#include "platform/windows/windows_keyboard.h"
#include "platform/windows/uia_accessibility.h"
#include "windows_apps.h"

namespace parlex::os {
namespace {

using namespace testing_windows;

// A 2 x 2 pixel, 24-bit device-independent bitmap: its header and its two padded rows.
std::string smallBitmap() {
    // Value-initialising the header leaves the fields not set below at zero, such as the
    // resolution and the count of colours used.
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = 2;
    header.biHeight = 2;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    // A row is 2 pixels of 3 bytes, 6 bytes, padded to a multiple of 4: 8 bytes, and so 16 for the
    // two rows.
    header.biSizeImage = 16;
    std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
    // The length is given because the literal holds zero bytes: built from the pointer alone, the
    // string would end at the first of them, after 6 bytes.
    bytes += std::string("\x10\x20\x30\x40\x50\x60\0\0\x70\x80\x90\xA0\xB0\xC0\0\0", 16);
    return bytes;
}

// The data stored under a format's name. A format that is absent gives nullopt and so differs from
// one that is present with no bytes.
std::optional<std::string> formatData(const ClipboardContents& contents, const std::string& name) {
    for (const auto& [format, data] : contents.formats) {
        if (format == name) return data;
    }
    return std::nullopt;
}

// Real key input, and a moment after each chord another program copying.
class KeyboardWithCopyAfterChord : public Keyboard {
public:
    bool permitted() override { return keyboard.permitted(); }
    Modifier heldModifiers() override { return keyboard.heldModifiers(); }
    bool sendChord(const Chord& chord) override {
        const bool sent = keyboard.sendChord(chord);
        // This returns only when the copying process has exited or its wait has run out, so the
        // newer copy lands after the chord and before the paste code goes on.
        if (copyAfterChord) copied = copyByAnotherProgram(*copyAfterChord);
        return sent;
    }
    void typeText(const std::string& text) override { keyboard.typeText(text); }

    WindowsKeyboard keyboard;
    std::optional<std::string> copyAfterChord;
    bool copied = false;
};

class WindowsClipboardTest : public testing::Test {
protected:
    // The wrapping keyboard is the one handed over, so chords sent by the code under test pass
    // through `copyAfterChord`.
    Platform platform() { return {clipboard, keyboard, desktop, accessibility, clock}; }

    WindowsClipboard clipboard;
    KeyboardWithCopyAfterChord keyboard;
    WindowsDesktop desktop;
    UiaAccessibility accessibility;
    SystemClock clock;
};

TEST_F(WindowsClipboardTest, APasteGivesBackTheUsersTextAndBitmapByteForByte) {
    ASSERT_TRUE(copyByAnotherProgram("user's text ✓", smallBitmap()));
    const ClipboardContents before = clipboard.snapshot(Selection::Clipboard);
    // Without this check the comparison at the end could pass with the bitmap missing from both
    // snapshots.
    ASSERT_EQ(formatData(before, "CF_DIB"), smallBitmap());
    FieldWindow field({.text = "Hello world", .selectionStart = 5, .selectionEnd = 5});
    ASSERT_TRUE(field.ready());
    Platform p = platform();

    EXPECT_TRUE(pasteViaClipboard(p, ", dear"));

    // The field belongs to another process and takes the paste in its own time, hence a wait and
    // not a single read.
    EXPECT_EQ(field.waitForText("Hello, dear world"), "Hello, dear world");
    const ClipboardContents after = clipboard.snapshot(Selection::Clipboard);
    EXPECT_EQ(after.formats, before.formats);
    EXPECT_EQ(clipboard.readText(Selection::Clipboard), "user's text ✓");
}

TEST_F(WindowsClipboardTest, ANewerCopyByAnotherProgramDuringThePasteIsNeverOverwritten) {
    ASSERT_TRUE(copyByAnotherProgram("user's text"));
    FieldWindow field({.text = "x"});
    ASSERT_TRUE(field.ready());
    // Left unset, the wrapper only forwards chords; set here, it makes the copy come between the
    // paste chord and the moment the clipboard would be given back.
    keyboard.copyAfterChord = "copied meanwhile";
    Platform p = platform();

    EXPECT_TRUE(pasteViaClipboard(p, "pasted"));

    // Had the other program failed to copy, the two checks below would say nothing about a newer
    // copy.
    ASSERT_TRUE(keyboard.copied);
    EXPECT_EQ(clipboard.readText(Selection::Clipboard), "copied meanwhile");
    EXPECT_FALSE(clipboard.ownsSelection(Selection::Clipboard));
}

TEST_F(WindowsClipboardTest, AFormatTheOwnerRendersOnDemandIsReadWhileItCanBeAndGivenBack) {
    // Held by pointer so that the test can end the owner midway: the destructor of `Process`
    // terminates a child that is still running.
    auto owner = std::make_unique<Process>(targetProgram(), std::vector<std::wstring>{L"copy-on-demand", hex("offered")});
    // This owner has to stay alive to render its data, so its copy is recognised by polling the
    // clipboard, not by waiting for its exit as `copyByAnotherProgram` does.
    ASSERT_TRUE(waitUntil([&] { return clipboard.readText(Selection::Clipboard) == "offered"; }));

    const ClipboardContents snapshot = clipboard.snapshot(Selection::Clipboard);
    EXPECT_EQ(formatData(snapshot, "Parlex on demand"), "rendered on demand");

    // Makes the clipboard ours, the state in which `restoreIfStillOurs` is expected to put the
    // snapshot back.
    clipboard.writeText(Selection::Clipboard, "ours");
    // Once the owner is gone, what it rendered on demand can no longer be asked of it.
    owner.reset();
    clipboard.restoreIfStillOurs(Selection::Clipboard, snapshot);
    // With the first owner ended, the rendered bytes can only come from the earlier snapshot.
    EXPECT_EQ(clipboard.snapshot(Selection::Clipboard).formats, snapshot.formats);
}

TEST_F(WindowsClipboardTest, WaitsAMomentForAProgramHoldingItOpenAndNoLonger) {
    ASSERT_TRUE(copyByAnotherProgram("user's text"));
    // Starts a program that holds the clipboard open and returns once it has signalled so. The
    // caller keeps the returned process: letting it go ends the holder.
    const auto heldFor = [&](int milliseconds) {
        ResetEvent(OpenEventW(EVENT_MODIFY_STATE, FALSE, L"ParlexClipboardHeld"));
        auto holder = std::make_unique<Process>(targetProgram(), std::vector<std::wstring>{L"hold", std::to_wstring(milliseconds)});
        HANDLE held = nullptr;
        // The holder needs a moment to start, so opening its event is retried; the wait after it
        // is for the event to be signalled.
        waitUntil([&] { return (held = OpenEventW(SYNCHRONIZE, FALSE, L"ParlexClipboardHeld")) != nullptr; });
        WaitForSingleObject(held, 5000);
        CloseHandle(held);
        return holder;
    };

    {
        const auto holder = heldFor(60);
        EXPECT_EQ(clipboard.readText(Selection::Clipboard), "user's text");
    }
    {
        // Leaving this block terminates the holder, so the test doesn't sit out the full 3000 ms.
        const auto holder = heldFor(3000);
        EXPECT_EQ(clipboard.readText(Selection::Clipboard), std::nullopt);
        // A zero timeout only asks whether the holder still runs, and -1 says it does: the read
        // gave up well within the 3 seconds.
        EXPECT_EQ(holder->wait(0ms), -1) << "the read waited for the holder to let go";
    }
}

TEST_F(WindowsClipboardTest, ThereIsNoPrimarySelection) {
    ASSERT_TRUE(copyByAnotherProgram("user's text"));
    EXPECT_FALSE(clipboard.has(Selection::Primary));
    clipboard.writeText(Selection::Primary, "selected");
    EXPECT_EQ(clipboard.readText(Selection::Primary), std::nullopt);
    EXPECT_FALSE(clipboard.snapshot(Selection::Primary).present);
    // The write to Primary must be dropped, not redirected: the one real clipboard still has the
    // other program's text.
    EXPECT_EQ(clipboard.readText(Selection::Clipboard), "user's text");
    EXPECT_EQ(desktop.selectionOwnerPid(Selection::Primary), 0);
}

}  // namespace
}  // namespace parlex::os
