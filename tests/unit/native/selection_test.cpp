/*
 * Checks where the selected text comes from and what the capture leaves behind. An accessibility
 * selection is used directly; otherwise the application is sent Ctrl+C, its answer is read from
 * the clipboard and the user's contents are put back. A terminal is read through the primary
 * selection instead. The fakes share a journal of actions, which shows what was done as well as
 * what was returned.
 */
#include "os/selection.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"

namespace parlex::os {
namespace {

const Chord kCtrlC{Modifier::Control, ChordKey::C};
const ClipboardContents kUsersClipboard{
    true, {{"UTF8_STRING", "user's text"}, {"text/html", "<b>user's text</b>"}, {"image/png", "png-bytes"}}};

WindowInfo window(WindowId id, int pid, std::string exePath) {
    WindowInfo info;
    info.id = id;
    info.pid = pid;
    info.exePath = std::move(exePath);
    return info;
}

FakeTextFieldState fieldWithSelection(std::string text, std::optional<std::pair<int, int>> selection) {
    FakeTextFieldState state;
    state.text = std::move(text);
    state.selection = selection;
    return state;
}

class SelectionCapture : public testing::Test {
protected:
    // Window 1 is an ordinary editor and is active; window 2 is a terminal that some tests switch
    // to. The journal is cleared last so that it holds only what the capture itself does.
    SelectionCapture() {
        fake.desktop.windows = {window(1, 100, "/usr/bin/gedit"), window(2, 200, "/usr/bin/xterm")};
        fake.desktop.active = 1;
        fake.clipboard.takeByOtherProgram(Selection::Clipboard, kUsersClipboard);
        fake.journal.clear();
    }

    // The application answers the copy chord by putting `text` on the clipboard.
    void copiesOnCtrlC(const std::string& text) {
        fake.keyboard.onChord = [this, text](const Chord& chord) {
            if (chord == kCtrlC)
                fake.clipboard.takeByOtherProgram(Selection::Clipboard, {true, {{"UTF8_STRING", text}}});
        };
    }

    SelectedText capture() {
        Platform platform = fake.platform();
        return getSelectedText(platform);
    }

    FakePlatform fake;
};

// Offsets count characters, not bytes: "wörld" is five characters but six bytes, so cutting bytes
// 6 to 11 would give "wörl". The second text is four characters of white space, which must come
// back untrimmed and still count as a selection.
TEST_F(SelectionCapture, ReadsTheFirstSelectedRangeThroughAccessibilityWithoutTouchingTheClipboard) {
    for (const char* text : {"wörld", "  \t "}) {
        fake.accessibility.focused = fieldWithSelection(std::string("hello ") + text + "!", {{6, 6 + 5}});
        if (std::string(text) != "wörld") fake.accessibility.focused->selection = {{6, 10}};

        const SelectedText selected = capture();

        EXPECT_EQ(selected.text, text);
        EXPECT_EQ(selected.via, "accessibility");
        EXPECT_TRUE(fake.journal.empty());
    }
}

// All three of the user's formats are compared, since restoring the text alone would lose the HTML
// and the image.
TEST_F(SelectionCapture, CopiesWhenAccessibilityHasNoSelectionAndRestoresEveryFormat) {
    fake.accessibility.focused = fieldWithSelection("hello", std::nullopt);
    copiesOnCtrlC("copied line");

    const SelectedText selected = capture();

    EXPECT_EQ(selected.text, "copied line");
    EXPECT_EQ(selected.via, "clipboard");
    EXPECT_EQ(fake.keyboard.chords, std::vector{kCtrlC});
    EXPECT_EQ(fake.clipboard.snapshot(Selection::Clipboard).formats, kUsersClipboard.formats);
}

// No application answers the chord here, so the clipboard still holds the user's text afterwards.
// The result has to be empty, which means an unchanged clipboard is not mistaken for a copy.
TEST_F(SelectionCapture, NeverTakesTheUsersOldClipboardTextForTheSelection) {
    const SelectedText selected = capture();

    EXPECT_EQ(selected.text, "");
    EXPECT_EQ(selected.via, "clipboard");
    EXPECT_EQ(fake.journal, (Journal{"chord Ctrl+C"}));
    EXPECT_EQ(fake.clipboard.snapshot(Selection::Clipboard).formats, kUsersClipboard.formats);
}

// The application would answer a copy, so the empty result comes from the held key alone: no chord
// is sent while it stays down.
TEST_F(SelectionCapture, CopiesNothingWhileTheUserKeepsTheShortcutDown) {
    copiesOnCtrlC("selected");
    fake.keyboard.keyHeld = true;

    const SelectedText selected = capture();

    EXPECT_EQ(selected.text, "");
    EXPECT_TRUE(fake.keyboard.chords.empty());
    EXPECT_EQ(fake.clipboard.snapshot(Selection::Clipboard).formats, kUsersClipboard.formats);
}

// With the clipboard emptied there is nothing to put back, so the copied text stays on it.
TEST_F(SelectionCapture, KeepsWhatWasCopiedWhenTheClipboardHadNoOwner) {
    FakePlatform& f = fake;
    f.clipboard.state(Selection::Clipboard) = {};
    copiesOnCtrlC("selected");

    EXPECT_EQ(capture().text, "selected");
    EXPECT_EQ(f.clipboard.readText(Selection::Clipboard), "selected");
}

// The primary selection counts because its owner, process 200, is also the active window's. Ctrl+C
// would interrupt the program running in a terminal, so the answer set up for it is a trap that
// must stay unused.
TEST_F(SelectionCapture, ReadsATerminalsOwnPrimarySelectionAndSendsItNoChord) {
    fake.desktop.active = 2;
    fake.clipboard.takeByOtherProgram(Selection::Primary, {true, {{"UTF8_STRING", "make test"}}});
    fake.desktop.selectionOwnerPids[Selection::Primary] = 200;
    copiesOnCtrlC("must not be used");

    const SelectedText selected = capture();

    EXPECT_EQ(selected.text, "make test");
    EXPECT_EQ(selected.via, "clipboard");
    EXPECT_TRUE(fake.keyboard.chords.empty());
}

// The owner is process 300 while the active terminal is 200, so the text belongs elsewhere. Even
// then the capture does not fall back to a chord.
TEST_F(SelectionCapture, IgnoresPrimaryTextThatAnotherApplicationSelected) {
    fake.desktop.active = 2;
    fake.clipboard.takeByOtherProgram(Selection::Primary, {true, {{"UTF8_STRING", "from the browser"}}});
    fake.desktop.selectionOwnerPids[Selection::Primary] = 300;

    const SelectedText selected = capture();

    EXPECT_EQ(selected.text, "");
    EXPECT_EQ(selected.via, "clipboard");
    EXPECT_TRUE(fake.keyboard.chords.empty());
}

}  // namespace
}  // namespace parlex::os
