// The Windows platform's pure parts: UTF-16, key events, clipboard format names, layout key names.
#include <gtest/gtest.h>

#include "platform/windows/clipboard_format_names.h"
#include "platform/windows/key_input.h"
#include "platform/windows/layout_keys.h"
#include "platform/windows/utf16.h"

namespace parlex::os {
namespace {

TEST(Utf16, ConvertsBothWaysAndReplacesWhatCannotBeText) {
    struct Case {
        std::wstring utf16;
        std::string utf8;
    };
    // The last case carries a zero character inside the text, with its length given, so a
    // conversion that stops at the terminator would lose the "x".
    for (const Case& c : {Case{L"", ""}, Case{L"h\u00e9llo", "héllo"}, Case{L"\U0001F389 \u65e5\u672c", "🎉 日本"},
                          Case{std::wstring(L"\0x", 2), std::string("\0x", 2)}}) {
        EXPECT_EQ(fromUtf16(c.utf16), c.utf8);
        EXPECT_EQ(toUtf16(c.utf8), c.utf16);
    }
    // A lone surrogate, either half, and invalid UTF-8 each become U+FFFD.
    EXPECT_EQ(fromUtf16(std::wstring{L'a', wchar_t(0xD83C), L'b', wchar_t(0xDF89)}), "a\uFFFDb\uFFFD");
    // The byte 0xFF occurs nowhere in valid UTF-8.
    EXPECT_EQ(toUtf16("a\xFF"), L"a\uFFFD");
}

TEST(Utf16, CountsCodePointsAndTheirUnits) {
    const std::wstring text = L"a\U0001F389b";  // 3 code points, 4 units
    EXPECT_EQ(codePointCount(text), 3u);
    EXPECT_EQ(unitsOfCodePoints(text, 0), 0u);
    // The first two code points are "a" with one unit and the emoji with two, 3 units together.
    EXPECT_EQ(unitsOfCodePoints(text, 2), 3u);
    // Asking for more code points than there are gives the length of the text, 4 units, not a
    // position beyond its end.
    EXPECT_EQ(unitsOfCodePoints(text, 9), 4u);
}

// Reduces a batch to its UTF-16 units, each with whether it is a key up, and checks on the way
// that every event is a Unicode one with Parlex's mark. Such events carry the unit in `wScan`.
std::vector<std::pair<wchar_t, bool>> unicodeEvents(const std::vector<INPUT>& batch) {
    std::vector<std::pair<wchar_t, bool>> events;
    for (const INPUT& input : batch) {
        EXPECT_TRUE(input.ki.dwFlags & KEYEVENTF_UNICODE);
        EXPECT_EQ(input.ki.dwExtraInfo, kParlexInput);
        events.emplace_back(static_cast<wchar_t>(input.ki.wScan), (input.ki.dwFlags & KEYEVENTF_KEYUP) != 0);
    }
    return events;
}

TEST(TextInputs, KeepsTheHalvesOfASurrogatePairInOneBatch) {
    // Three events fit a batch: "a" takes two, so the pair that follows starts the next batch whole.
    const auto batches = textInputs(L"a\U0001F389", 3);
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(unicodeEvents(batches[0]), (std::vector<std::pair<wchar_t, bool>>{{L'a', false}, {L'a', true}}));
    EXPECT_EQ(unicodeEvents(batches[1]), (std::vector<std::pair<wchar_t, bool>>{
                                             {wchar_t(0xD83C), false}, {wchar_t(0xD83C), true},
                                             {wchar_t(0xDF89), false}, {wchar_t(0xDF89), true}}));
}

TEST(TextInputs, TypesLineBreaksAsEnterAndTabsAsTabAndLeavesOtherControlsOut) {
    // "\r\n" has to give a single Enter, and the control character 0x07 at the end no event.
    const auto batches = textInputs(L"a\r\nb\tc\x07", 100);
    ASSERT_EQ(batches.size(), 1u);
    std::vector<WORD> keys;
    for (const INPUT& input : batches[0]) {
        // Enter and Tab come as virtual keys; characters have a zero `wVk` and their unit in
        // `wScan`. Skipping the key ups lists each key once.
        if (!(input.ki.dwFlags & KEYEVENTF_KEYUP)) keys.push_back(input.ki.wVk ? input.ki.wVk : input.ki.wScan);
    }
    EXPECT_EQ(keys, (std::vector<WORD>{L'a', VK_RETURN, L'b', VK_TAB, L'c'}));
}

TEST(ChordInputs, PressesTheModifiersAroundTheKeyAndMarksTheNavigationKeysExtended) {
    const auto inputs = chordInputs({Modifier::Control | Modifier::Shift, ChordKey::Insert});
    std::vector<std::pair<WORD, bool>> events;
    for (const INPUT& input : inputs) {
        events.emplace_back(input.ki.wVk, (input.ki.dwFlags & KEYEVENTF_KEYUP) != 0);
        EXPECT_EQ(input.ki.dwExtraInfo, kParlexInput);
        // Compares two truths, so it fails both when Insert lacks the extended flag and when
        // Control or Shift has it.
        EXPECT_EQ((input.ki.dwFlags & KEYEVENTF_EXTENDEDKEY) != 0, input.ki.wVk == VK_INSERT);
    }
    // The modifiers are let go in the reverse of the order they were pressed in, and only after
    // the key itself is up.
    EXPECT_EQ(events, (std::vector<std::pair<WORD, bool>>{{VK_CONTROL, false}, {VK_SHIFT, false}, {VK_INSERT, false},
                                                          {VK_INSERT, true}, {VK_SHIFT, true}, {VK_CONTROL, true}}));
}

TEST(ClipboardFormatNames, NameStandardAndRegisteredFormatsBothWays) {
    // The CF_ formats have fixed numbers, while a registered format gets its number at run time.
    // Registering the same name again returns the same number, which the check by name below
    // relies on.
    for (unsigned format : {unsigned{CF_UNICODETEXT}, unsigned{CF_DIB}, unsigned{CF_HDROP},
                            RegisterClipboardFormatW(L"HTML Format")}) {
        EXPECT_EQ(clipboardFormatOf(clipboardFormatName(format)), format) << clipboardFormatName(format);
    }
    EXPECT_EQ(clipboardFormatName(CF_UNICODETEXT), "CF_UNICODETEXT");
    EXPECT_EQ(clipboardFormatName(RegisterClipboardFormatW(L"HTML Format")), "HTML Format");
    // A name that starts with "#" but has no number after it gives 0, which is no clipboard
    // format.
    EXPECT_EQ(clipboardFormatOf("#not a number"), 0u);
}

TEST(ClipboardFormatNames, KeepOnlyWhatIsBytesOutsideTheOwnersProcess) {
    // The two ranges of private and GDI object formats are tried one past their first number, so
    // that a check for the first value alone would fail.
    for (unsigned format : {unsigned{CF_BITMAP}, unsigned{CF_PALETTE}, unsigned{CF_METAFILEPICT}, unsigned{CF_OWNERDISPLAY},
                            unsigned{CF_DSPBITMAP}, unsigned{CF_PRIVATEFIRST + 1}, unsigned{CF_GDIOBJFIRST + 1}}) {
        EXPECT_EQ(clipboardFormatData(format), FormatData::OwnerHandle) << format;
    }
    // An enhanced metafile is neither plain memory nor refused as an owner's handle, and so has a
    // kind of its own.
    EXPECT_EQ(clipboardFormatData(CF_ENHMETAFILE), FormatData::Metafile);
    for (unsigned format : {unsigned{CF_UNICODETEXT}, unsigned{CF_DIB}, unsigned{CF_DIBV5}, unsigned{CF_HDROP}}) {
        EXPECT_EQ(clipboardFormatData(format), FormatData::Memory) << format;
    }
}

// Stands in for the layout's upper-casing: 'a' is 97 and 97 - 32 = 65 is 'A'. Whatever is not a
// single letter from a to z, such as "1" or the two bytes of "ß", gives an empty string.
std::string upperAscii(const std::string& text) {
    return text.size() == 1 && text[0] >= 'a' && text[0] <= 'z' ? std::string(1, char(text[0] - 32)) : std::string();
}

TEST(LayoutKeys, AreNamedByADigitTheyCarryElseByTheirPlainCharacter) {
    // Six keys go in and four come out. "&" is named "1" for its shifted digit, "a" is upper-cased
    // to "A", and "ß" keeps its own character because `upperAscii` gives nothing for it. The space
    // and the key without symbols are left out. Two keys may share a name, as both "1" do.
    const auto keys = namedLayoutKeys({{"1", "!"}, {"&", "1"}, {"a", "A"}, {"ß", "?"}, {" ", " "}, {"", ""}}, upperAscii);
    std::vector<std::string> names;
    for (const LayoutKey& key : keys) names.push_back(key.name);
    EXPECT_EQ(names, (std::vector<std::string>{"1", "1", "A", "ß"}));
    // Index 2 is the "a" key, behind the two named "1"; its symbols stay as they were given, only
    // the name is upper-cased.
    EXPECT_EQ(keys[2].symbols, (std::vector<std::string>{"a", "A"}));
}

}  // namespace
}  // namespace parlex::os
