/*
 * Checks the paste that borrows the clipboard: save what is there, write the text, wait, send the
 * chord, wait again, and give the old contents back. The fakes record each step in one shared
 * journal, so a test can compare the whole order, and their hooks let another program take the
 * clipboard at a chosen moment. Two rules run through the cases. No chord is sent unless the text
 * is still in place, and a newer copy by someone else is never overwritten by the restore.
 */
#include "os/clipboard_paste.h"

#include <gtest/gtest.h>

#include "os/clipboard_formats.h"
#include "platform/fake/fake_platform.h"

namespace parlex::os {
namespace {

// The explicit length of 14 keeps the two NUL bytes, which would otherwise end the string early,
// so a restore that treats binary formats as C strings fails.
const ClipboardContents kTextAndImage{
    true, {{"UTF8_STRING", "old text"}, {"image/png", std::string("\x89PNG\r\n\x1a\n\0\0data", 14)}}};

TEST(PasteViaClipboard, WritesWaitsSendsChordWaitsAndRestores) {
    FakePlatform fake;
    fake.clipboard.takeByOtherProgram(Selection::Clipboard, kTextAndImage);
    // Cleared after the setup, so the journal holds the steps of the paste alone.
    fake.journal.clear();
    std::optional<std::string> seenByTarget;
    // The chord is the moment at which the target program would read the clipboard.
    fake.keyboard.onChord = [&](const Chord&) { seenByTarget = fake.clipboard.readText(Selection::Clipboard); };
    Platform platform = fake.platform();

    EXPECT_TRUE(pasteViaClipboard(platform, "héllo 🎉"));

    // The first wait lets the new contents settle before the chord; the second gives the target
    // time to read them before they are replaced.
    EXPECT_EQ(fake.journal, (Journal{"write CLIPBOARD héllo 🎉", "sleep 40", "chord Ctrl+V", "sleep 120",
                                     "restore CLIPBOARD"}));
    EXPECT_EQ(seenByTarget, "héllo 🎉");
}

struct RestoreCase {
    const char* name;
    ClipboardContents before;
    ClipboardContents after;
};

class PasteRestore : public testing::TestWithParam<RestoreCase> {};

// Presence and formats are compared separately, so an empty text that has an owner is not mistaken
// for a clipboard without one.
TEST_P(PasteRestore, GivesBackEveryFormatOrKeepsThePastedTextWhenNothingWasThere) {
    FakePlatform fake;
    // With nothing there before, the fake is left without an owner. There is then nothing to give
    // back, and the pasted text stays.
    if (GetParam().before.present) fake.clipboard.takeByOtherProgram(Selection::Clipboard, GetParam().before);
    Platform platform = fake.platform();

    pasteViaClipboard(platform, "pasted");

    EXPECT_EQ(fake.clipboard.snapshot(Selection::Clipboard).present, GetParam().after.present);
    EXPECT_EQ(fake.clipboard.snapshot(Selection::Clipboard).formats, GetParam().after.formats);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PasteRestore,
    testing::Values(RestoreCase{"TextAndImage", kTextAndImage, kTextAndImage},
                    RestoreCase{"ImageOnly", {true, {{"image/png", "png-bytes"}}}, {true, {{"image/png", "png-bytes"}}}},
                    RestoreCase{"EmptyText", {true, {{"UTF8_STRING", ""}}}, {true, {{"UTF8_STRING", ""}}}},
                    RestoreCase{"NoOwner", {}, {true, textFormats("pasted")}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PasteViaClipboard, KeepsWhatAnotherProgramCopiedDuringThePaste) {
    FakePlatform fake;
    fake.clipboard.takeByOtherProgram(Selection::Clipboard, kTextAndImage);
    const ClipboardContents newer{true, {{"UTF8_STRING", "copied meanwhile"}}};
    // Another program copies right at the chord, after the text was written and before the
    // restore.
    fake.keyboard.onChord = [&](const Chord&) { fake.clipboard.takeByOtherProgram(Selection::Clipboard, newer); };
    Platform platform = fake.platform();

    EXPECT_TRUE(pasteViaClipboard(platform, "pasted"));

    EXPECT_EQ(fake.clipboard.readText(Selection::Clipboard), "copied meanwhile");
    // The wait is the last step: no restore follows, because the clipboard is no longer ours.
    EXPECT_EQ(fake.journal.back(), "sleep 120");
}

TEST(PasteViaClipboard, GivesBackWhatAnotherProgramCopiedWhileTheClipboardWasRead) {
    FakePlatform fake;
    fake.clipboard.takeByOtherProgram(Selection::Clipboard, kTextAndImage);
    const ClipboardContents newer{true, {{"UTF8_STRING", "copied meanwhile"}}};
    // The copy lands just after the old contents were read, so that snapshot is out of date before
    // the text is written. The newer copy has to be what comes back.
    fake.clipboard.afterSnapshotRead = [&] { fake.clipboard.takeByOtherProgram(Selection::Clipboard, newer); };
    Platform platform = fake.platform();

    EXPECT_TRUE(pasteViaClipboard(platform, "pasted"));

    EXPECT_EQ(fake.clipboard.snapshot(Selection::Clipboard).formats, newer.formats);
}

TEST(PasteViaClipboard, SendsNoChordWhenTheClipboardWasLostBeforeIt) {
    FakePlatform fake;
    // Fires on each wait, so starting over loses the clipboard again and the paste has to give up
    // instead of trying for ever.
    fake.clock.onSleep = [&](int) {
        fake.clipboard.takeByOtherProgram(Selection::Clipboard, {true, {{"UTF8_STRING", "theirs"}}});
    };
    Platform platform = fake.platform();

    EXPECT_FALSE(pasteViaClipboard(platform, "pasted"));

    EXPECT_TRUE(fake.keyboard.chords.empty());
    EXPECT_EQ(fake.clipboard.readText(Selection::Clipboard), "theirs");
}

TEST(PasteViaClipboard, StartsOverFromTheNewerCopyWhenTheClipboardWasTakenBeforeTheChord) {
    FakePlatform fake;
    fake.clipboard.takeByOtherProgram(Selection::Clipboard, kTextAndImage);
    const ClipboardContents theirs{true, {{"UTF8_STRING", "theirs"}}};
    // Limits the interference to the first wait, so the second attempt goes through.
    bool copied = false;
    fake.clock.onSleep = [&](int) {
        if (!copied) fake.clipboard.takeByOtherProgram(Selection::Clipboard, theirs);
        copied = true;
    };
    Platform platform = fake.platform();

    EXPECT_TRUE(pasteViaClipboard(platform, "pasted"));

    // The abandoned attempt sent no chord, so the text is pasted once; the restore then uses the
    // contents saved by the second attempt.
    EXPECT_EQ(fake.keyboard.chords.size(), 1u);
    EXPECT_EQ(fake.clipboard.snapshot(Selection::Clipboard).formats, theirs.formats);
}

// Terminals differ in which selection Shift+Insert pastes: losing either one before the chord would
// paste someone else's text.
class PasteThroughTwoSelections : public testing::TestWithParam<Selection> {};

TEST_P(PasteThroughTwoSelections, SendsNoChordWhenEitherWasLostBeforeIt) {
    FakePlatform fake;
    const Selection lost = GetParam();
    fake.clock.onSleep = [&](int) { fake.clipboard.takeByOtherProgram(lost, {true, {{"UTF8_STRING", "theirs"}}}); };
    Platform platform = fake.platform();

    // Both selections are written, but one of them is lost during the wait. Holding the other is
    // not enough to go on.
    EXPECT_FALSE(pasteViaClipboard(platform, "ls -l", {Modifier::Shift, ChordKey::Insert},
                                   {Selection::Clipboard, Selection::Primary}));

    EXPECT_TRUE(fake.keyboard.chords.empty());
    EXPECT_EQ(fake.clipboard.readText(lost), "theirs");
}

INSTANTIATE_TEST_SUITE_P(Lost, PasteThroughTwoSelections, testing::Values(Selection::Clipboard, Selection::Primary),
                         [](const auto& info) { return describe(info.param); });

TEST(PasteViaClipboard, WritesAndRestoresEachGivenSelection) {
    FakePlatform fake;
    fake.clipboard.takeByOtherProgram(Selection::Clipboard, kTextAndImage);
    std::optional<std::string> primaryAtChord;
    fake.keyboard.onChord = [&](const Chord&) { primaryAtChord = fake.clipboard.readText(Selection::Primary); };
    fake.journal.clear();
    Platform platform = fake.platform();

    EXPECT_TRUE(pasteViaClipboard(platform, "ls -l", {Modifier::Shift, ChordKey::Insert},
                                  {Selection::Clipboard, Selection::Primary}));

    // Both are written before the one wait. Only the clipboard is restored, since the primary
    // selection had no owner before, and so it keeps the pasted text.
    EXPECT_EQ(fake.journal, (Journal{"write CLIPBOARD ls -l", "write PRIMARY ls -l", "sleep 40",
                                     "chord Shift+Insert", "sleep 120", "restore CLIPBOARD"}));
    EXPECT_EQ(primaryAtChord, "ls -l");
    EXPECT_EQ(fake.clipboard.snapshot(Selection::Clipboard).formats, kTextAndImage.formats);
    EXPECT_EQ(fake.clipboard.readText(Selection::Primary), "ls -l");
}

}  // namespace
}  // namespace parlex::os
