/*
 * Runs insertText against a fake platform and checks which way the text went: written into the
 * accessible field, pasted by a key chord, typed, or left on the clipboard. An insertion test
 * first sets the fake's windows, focused field and clipboard, then calls insertText and reads the
 * result back from the same fake, which records chords, typed text, edits and a journal of steps.
 * Terminals form a case of their own: they are pasted into with Shift+Insert even where a field is
 * accessible. The last tables check isTerminal alone, which decides that case from a window's
 * executable, class or instance.
 */
#include "os/insertion.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"
#include "os/terminals.h"
#include "os/utf8.h"

namespace parlex::os {
namespace {

const Chord kCtrlV{Modifier::Control, ChordKey::V};
const Chord kShiftInsert{Modifier::Shift, ChordKey::Insert};

// Caret and selection count characters, not bytes. The selection may be given in either direction,
// as {6, 11} or {11, 6}, and a caret of -1 stands for an unknown position.
FakeTextFieldState field(std::string text, int caret, std::optional<std::pair<int, int>> selection = {}) {
    FakeTextFieldState state;
    state.text = std::move(text);
    state.caret = caret;
    state.selection = selection;
    return state;
}

WindowInfo window(WindowId id, std::string exePath, std::string windowClass = "", std::string instance = "") {
    WindowInfo info;
    info.id = id;
    // The process id is derived from the window id so that the two differ: window 1 belongs to
    // process 1001.
    info.pid = static_cast<int>(id) + 1000;
    info.exePath = std::move(exePath);
    info.windowClass = std::move(windowClass);
    info.windowInstance = std::move(instance);
    return info;
}

enum class Outcome { Written, Pasted, Typed, Nothing };

struct StrategyCase {
    const char* strategy;
    Outcome intoWritableField;
    Outcome intoFieldThatIgnoresEdits;  // reports success and changes nothing, like a read-only GTK entry
};

// GoogleTest finds this by argument-dependent lookup and uses it to name the parameter in its
// output; without it the raw bytes of the struct would be printed.
void PrintTo(const StrategyCase& c, std::ostream* out) { *out << '"' << c.strategy << '"'; }

class InsertionStrategy : public testing::TestWithParam<StrategyCase> {
protected:
    // The state comes by value and the platform is new on each call, so two runs in one test
    // cannot affect each other. The window is an ordinary editor, which keeps the terminal rules
    // out of the result.
    static Outcome insertInto(FakeTextFieldState state, const char* strategy) {
        FakePlatform fake;
        fake.desktop.windows = {window(1, "/usr/bin/gedit")};
        fake.desktop.active = 1;
        fake.accessibility.focused = state;
        Platform platform = fake.platform();

        insertText(platform, " world", strategy);

        const bool written = fake.accessibility.focused->text == "Hello world";
        const bool unchanged = fake.accessibility.focused->text == "Hello";
        // Each outcome requires the other channels to be unused. A text that was written and then
        // also pasted matches none of the four, and neither does a partly changed field.
        if (written && fake.keyboard.chords.empty() && fake.keyboard.typed.empty()) return Outcome::Written;
        if (unchanged && fake.keyboard.chords == std::vector{kCtrlV} && fake.keyboard.typed.empty()) {
            return Outcome::Pasted;
        }
        if (unchanged && fake.keyboard.chords.empty() && fake.keyboard.typed == " world")
            return Outcome::Typed;
        if (unchanged && fake.keyboard.chords.empty() && fake.keyboard.typed.empty()) return Outcome::Nothing;
        // The failure is recorded before returning, because Nothing is also an expected outcome in
        // the table and would otherwise let a mixed result pass.
        ADD_FAILURE() << "mixed outcome";
        return Outcome::Nothing;
    }
};

TEST_P(InsertionStrategy, RunsItsAction) {
    FakeTextFieldState writable = field("Hello", 5);
    FakeTextFieldState ignoring = writable;
    // The copy differs from the writable field in this flag alone, so a different outcome must
    // come from the edit that had no effect.
    ignoring.appliesEdits = false;

    EXPECT_EQ(insertInto(writable, GetParam().strategy), GetParam().intoWritableField);
    EXPECT_EQ(insertInto(ignoring, GetParam().strategy), GetParam().intoFieldThatIgnoresEdits);
}

// In a field that ignores edits, "auto" has to notice that the text did not change and paste
// instead, while "accessibility" stops there and sends no keys. The two clipboard strategies do
// not write to the field even where they could.
INSTANTIATE_TEST_SUITE_P(Strategies, InsertionStrategy,
                         testing::Values(StrategyCase{"auto", Outcome::Written, Outcome::Pasted},
                                         StrategyCase{"accessibility", Outcome::Written, Outcome::Nothing},
                                         StrategyCase{"clipboard", Outcome::Pasted, Outcome::Pasted},
                                         StrategyCase{"clipboardStrict", Outcome::Pasted, Outcome::Pasted},
                                         StrategyCase{"typing", Outcome::Typed, Outcome::Typed},
                                         // Anything else, letter case included, acts as "auto".
                                         StrategyCase{"Accessibility", Outcome::Written, Outcome::Pasted},
                                         StrategyCase{"AUTO", Outcome::Written, Outcome::Pasted},
                                         StrategyCase{"Clipboard", Outcome::Written, Outcome::Pasted},
                                         StrategyCase{"clipboardstrict", Outcome::Written, Outcome::Pasted},
                                         StrategyCase{"Typing", Outcome::Written, Outcome::Pasted},
                                         StrategyCase{"", Outcome::Written, Outcome::Pasted},
                                         StrategyCase{"paste", Outcome::Written, Outcome::Pasted}));

// One row for a desktop that refuses synthetic keys: what insertText reports, and whether it had
// to ask for the keys.
struct RefusedKeysCase {
    const char* strategy;
    bool accessibleField;  // the accessibility layer reaches a writable field
    const char* exePath;
    Delivery delivery;
    bool keysAsked;  // whether the desktop's consent to send keys was asked for at all
};

void PrintTo(const RefusedKeysCase& c, std::ostream* out) {
    *out << '"' << c.strategy << "\" into " << c.exePath << (c.accessibleField ? " (accessible)" : "");
}

class InsertionWithoutKeys : public testing::TestWithParam<RefusedKeysCase> {};

// Where the user refused synthetic keys, a text that needs them waits on the clipboard, and the
// caller hears of it; the user's own clipboard is not put back over it.
TEST_P(InsertionWithoutKeys, LeavesTheTextOnTheClipboardInsteadOfLosingIt) {
    const RefusedKeysCase& c = GetParam();
    FakePlatform fake;
    fake.keyboard.allowed = false;
    // The clipboard starts with another program's content, so the final check can tell a clipboard
    // that kept or regained "mine" from one that holds the inserted text.
    fake.clipboard.takeByOtherProgram(Selection::Clipboard, {true, {{"UTF8_STRING", "mine"}}});
    // The xterm rows also get the window class a real xterm has; the other rows have none.
    fake.desktop.windows = {window(1, c.exePath, c.exePath == std::string("/usr/bin/xterm") ? "XTerm" : "")};
    fake.desktop.active = 1;
    if (c.accessibleField) fake.accessibility.focused = field("Hello", 5);
    Platform platform = fake.platform();

    EXPECT_EQ(insertText(platform, " world", c.strategy), c.delivery);

    EXPECT_TRUE(fake.keyboard.chords.empty());
    EXPECT_TRUE(fake.keyboard.typed.empty());
    // Checks whether the question was asked at all, not how often.
    EXPECT_EQ(fake.keyboard.permissionAsked > 0, c.keysAsked);
    EXPECT_EQ(fake.clipboard.readText(Selection::Clipboard),
              c.delivery == Delivery::LeftOnClipboard ? " world" : "mine");
}

// A successful accessible write needs no keys, so the permission is not asked for. Into xterm it
// is asked for even though a field is accessible, because a terminal is pasted into. The last row
// reports Sent although there was no field to write to: "accessibility" has no fallback, so Sent
// does not prove that the text arrived.
INSTANTIATE_TEST_SUITE_P(
    Cases, InsertionWithoutKeys,
    testing::Values(RefusedKeysCase{"auto", true, "/usr/bin/gedit", Delivery::Sent, false},
                    RefusedKeysCase{"auto", false, "/usr/bin/gedit", Delivery::LeftOnClipboard, true},
                    RefusedKeysCase{"auto", true, "/usr/bin/xterm", Delivery::LeftOnClipboard, true},
                    RefusedKeysCase{"clipboard", true, "/usr/bin/gedit", Delivery::LeftOnClipboard, true},
                    RefusedKeysCase{"typing", true, "/usr/bin/gedit", Delivery::LeftOnClipboard, true},
                    RefusedKeysCase{"accessibility", false, "/usr/bin/gedit", Delivery::Sent, false}));

// No window and no field are set up here, so Sent tells that the keys were permitted, not that a
// control took them.
TEST(Insertion, SaysItSentTheTextWhereKeysMayBeSent) {
    for (const char* strategy : {"auto", "clipboard", "typing"}) {
        FakePlatform fake;
        Platform platform = fake.platform();
        EXPECT_EQ(insertText(platform, "text", strategy), Delivery::Sent) << strategy;
    }
}

// A field before and after one write. The expected caret is in characters and sits just behind the
// inserted text.
struct CaretCase {
    FakeTextFieldState before;
    const char* text;
    const char* after;
    int caretAfter;
};

void PrintTo(const CaretCase& c, std::ostream* out) {
    *out << '"' << c.before.text << "\" + \"" << c.text << '"';
}

class AccessibleWriteAtCaret : public testing::TestWithParam<CaretCase> {};

TEST_P(AccessibleWriteAtCaret, ChangesOnlyTheCaretOrSelection) {
    FakePlatform fake;
    fake.accessibility.focused = GetParam().before;
    Platform platform = fake.platform();

    // The "accessibility" strategy has no paste to fall back on, so a failed write cannot be
    // hidden by another channel.
    insertText(platform, GetParam().text, "accessibility");

    EXPECT_EQ(fake.accessibility.focused->text, GetParam().after);
    EXPECT_EQ(fake.accessibility.focused->caret, GetParam().caretAfter);
    EXPECT_FALSE(fake.accessibility.focused->selection);
}

// With 6 to 11 selected in "Hello world", "there" ends at 6 + 5 = 11, whichever end the selection
// started from. An empty text just deletes the selection. In the row with the emoji, w is
// character 8 and four characters are added, giving caret 12; an offset in bytes or UTF-16 units
// would land elsewhere.
INSTANTIATE_TEST_SUITE_P(
    Fields, AccessibleWriteAtCaret,
    testing::Values(CaretCase{field("Hello world", 5), ",", "Hello, world", 6},
                    CaretCase{field("Hello world", 11, {{6, 11}}), "there", "Hello there", 11},
                    CaretCase{field("Hello world", 6, {{11, 6}}), "there", "Hello there", 11},
                    CaretCase{field("Hello world", 0, {{0, 5}}), "", " world", 0},
                    CaretCase{field("héllo 🎉 wörld", 8), "ünï ", "héllo 🎉 ünï wörld", 12},
                    CaretCase{field("", 0), "first", "first", 5}));

TEST(AccessibleWrite, InsertsBeforeDeletingTheSelection) {
    FakePlatform fake;
    fake.accessibility.focused = field("Hello world", 11, {{6, 11}});
    Platform platform = fake.platform();

    insertText(platform, "there", "auto");

    // The new text goes in at the selection's end, giving "Hello worldthere", and then 6 to 11 is
    // deleted. In this order an insert that fails leaves the selected text in place. The caret is
    // set last, to 6 + 5 = 11, because both edits can move it.
    EXPECT_EQ(fake.accessibility.focused->edits,
              (std::vector<std::string>{"insert 11 there", "delete 6 11", "caret 11"}));
}

TEST(AccessibleWrite, FallsThroughToThePasteOnlyInAutoWhenTheFieldCannotBeWritten) {
    FakeTextFieldState readOnly = field("Hello", 5);
    readOnly.editable = false;
    FakeTextFieldState unreadable = field("Hello", 5);
    unreadable.readable = false;
    // The text can be read here, but without a caret there is no position to insert at.
    FakeTextFieldState caretUnknown = field("Hello", -1);

    // The optional lets the last entry stand for no focused control at all, next to three controls
    // that each fail in a different way.
    for (const auto& state : {std::optional(readOnly), std::optional(unreadable), std::optional(caretUnknown),
                              std::optional<FakeTextFieldState>()}) {
        for (const char* strategy : {"auto", "accessibility"}) {
            FakePlatform fake;
            fake.clipboard.takeByOtherProgram(Selection::Clipboard, {true, {{"UTF8_STRING", "mine"}}});
            fake.accessibility.focused = state;
            Platform platform = fake.platform();

            insertText(platform, "text", strategy);

            // The conversion to std::string makes this compare characters; two plain char pointers
            // would be compared by address.
            const bool paste = std::string(strategy) == "auto";
            EXPECT_EQ(fake.keyboard.chords, paste ? std::vector{kCtrlV} : std::vector<Chord>{}) << strategy;
            // Holds for both strategies: the paste puts the user's content back, and
            // "accessibility" has no reason to touch it.
            EXPECT_EQ(fake.clipboard.readText(Selection::Clipboard), "mine");
            if (state) EXPECT_EQ(fake.accessibility.focused->text, "Hello");
        }
    }
}

// A field that keeps at most `maxLength` characters, like an entry with a length limit.
class LimitedField : public TextField {
public:
    // The text is held by reference and belongs to LimitedAccessibility, since each request for
    // the focused field creates a new object and edits must outlast it.
    explicit LimitedField(std::string& text) : text_(text) {}
    bool editable() override { return true; }
    std::optional<std::string> text() override { return text_; }
    // The caret is reported at the end of the current text, so an insertion there appends.
    int caret() override { return static_cast<int>(decodeUtf8(text_).size()); }
    std::optional<std::pair<int, int>> selection() override { return std::nullopt; }
    // Reports success even when the text is cut. Cutting happens on decoded characters, so the
    // limit of 8 cannot split a UTF-8 sequence.
    bool insertText(int offset, const std::string& text) override {
        std::u32string content = decodeUtf8(text_);
        content.insert(offset, decodeUtf8(text));
        text_ = encodeUtf8(content.substr(0, 8));
        return true;
    }
    bool deleteText(int, int) override { return true; }
    bool setCaret(int) override { return true; }
    std::optional<std::string> selectedText() override { return std::nullopt; }

private:
    std::string& text_;
};

class LimitedAccessibility : public Accessibility {
public:
    std::unique_ptr<TextField> focusedTextField() override { return std::make_unique<LimitedField>(text); }
    std::string text = "abc";
};

// "abc" plus "defghijk" would be 11 characters, of which the field keeps 8. The text changed but
// is not the expected one, and a paste at this point would insert the same text a second time.
TEST(AccessibleWrite, DoesNotPasteAgainWhenPartOfTheTextArrived) {
    FakePlatform fake;
    LimitedAccessibility limited;
    // The platform is put together by hand, with the limited field in place of the fake's
    // accessibility and the fake's other parts unchanged.
    Platform platform{fake.clipboard, fake.keyboard, fake.desktop, limited, fake.clock};

    insertText(platform, "defghijk", "auto");

    EXPECT_EQ(limited.text, "abcdefgh");
    EXPECT_TRUE(fake.keyboard.chords.empty());
}

const Chord kRight{Modifier::None, ChordKey::Right};

struct AfterSelectionCase {
    // Becomes part of the test's name through the generator at the end of the table, so it must be
    // unique and made of letters and digits.
    const char* name;
    std::optional<FakeTextFieldState> focused;  // nullopt: the accessibility layer reaches no control
    const char* exePath;
    std::vector<Chord> chords;                   // what the target receives
    const char* fieldTextAfter;                  // nullptr without an accessible field
};

void PrintTo(const AfterSelectionCase& c, std::ostream* out) { *out << c.name; }

class InsertAfterSelection : public testing::TestWithParam<AfterSelectionCase> {};

TEST_P(InsertAfterSelection, KeepsTheSelectedTextAndPutsTheNewTextAfterIt) {
    const AfterSelectionCase& c = GetParam();
    FakePlatform fake;
    fake.desktop.windows = {window(1, c.exePath, c.exePath == std::string("/usr/bin/xterm") ? "XTerm" : "")};
    fake.desktop.active = 1;
    fake.accessibility.focused = c.focused;
    Platform platform = fake.platform();

    insertText(platform, " (added)", "auto", Placement::AfterSelection);

    EXPECT_EQ(fake.keyboard.chords, c.chords);
    // The expected text doubles as the sign that a field exists; without this check a row with no
    // focused field would dereference an empty optional.
    if (c.fieldTextAfter) EXPECT_EQ(fake.accessibility.focused->text, c.fieldTextAfter);
}

// In the first two rows the caret is at 6, the start of the selection, yet the text must go in at
// 11. The position therefore comes from the larger end of the selection, not from the caret or the
// second number. With no selection the caret itself counts, here 5.
INSTANTIATE_TEST_SUITE_P(
    Targets, InsertAfterSelection,
    testing::Values(
        AfterSelectionCase{"AccessibleSelection", field("Hello world!", 6, {{6, 11}}), "/usr/bin/gedit", {},
                           "Hello world (added)!"},
        AfterSelectionCase{"AccessibleSelectionMadeBackwards", field("Hello world!", 6, {{11, 6}}),
                           "/usr/bin/gedit", {}, "Hello world (added)!"},
        AfterSelectionCase{"AccessibleCaretOnly", field("Hello world!", 5), "/usr/bin/gedit", {},
                           "Hello (added) world!"},
        // No control reached: the Right key collapses the selection, then the paste follows it.
        AfterSelectionCase{"UnreachableControl", std::nullopt, "/usr/bin/firefox", {kRight, kCtrlV}, nullptr},
        // A terminal's paste does not overwrite; a key would go to its program.
        AfterSelectionCase{"Terminal", std::nullopt, "/usr/bin/xterm", {kShiftInsert}, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// The same field as in the first row above, but without a placement argument: the default replaces
// "world" instead of keeping it.
TEST(InsertAtSelection, StillReplacesTheSelection) {
    FakePlatform fake;
    fake.accessibility.focused = field("Hello world!", 6, {{6, 11}});
    Platform platform = fake.platform();

    insertText(platform, "there", "auto");

    EXPECT_EQ(fake.accessibility.focused->text, "Hello there!");
}

TEST(TerminalInsertion, PastesWithShiftInsertThroughBothSelectionsAndRestoresThem) {
    FakePlatform fake;
    fake.desktop.windows = {window(1, "/usr/bin/xterm", "XTerm", "xterm")};
    fake.desktop.active = 1;
    // A writable field is offered on purpose; the last check proves that the terminal path leaves
    // it alone.
    fake.accessibility.focused = field("prompt", 6);
    fake.clipboard.takeByOtherProgram(Selection::Clipboard, {true, {{"UTF8_STRING", "copied"}}});
    fake.clipboard.takeByOtherProgram(Selection::Primary, {true, {{"UTF8_STRING", "selected"}}});
    std::vector<std::optional<std::string>> seenByTerminal;
    // The clipboard has to be read at the moment of the chord, because insertText has already
    // restored it by the time it returns. Both selections are captured, since Shift+Insert may
    // paste from either, depending on the terminal.
    fake.keyboard.onChord = [&](const Chord&) {
        seenByTerminal = {fake.clipboard.readText(Selection::Clipboard),
                          fake.clipboard.readText(Selection::Primary)};
    };
    fake.journal.clear();
    Platform platform = fake.platform();

    insertText(platform, "ls -la", "auto");

    EXPECT_EQ(fake.keyboard.chords, std::vector{kShiftInsert});
    EXPECT_EQ(seenByTerminal, (std::vector<std::optional<std::string>>{"ls -la", "ls -la"}));
    // The two selections held different contents, so a restore that mixed them up would show here.
    EXPECT_EQ(fake.clipboard.readText(Selection::Clipboard), "copied");
    EXPECT_EQ(fake.clipboard.readText(Selection::Primary), "selected");
    EXPECT_TRUE(fake.accessibility.focused->edits.empty());
}

TEST(TerminalInsertion, PastesThroughTheClipboardAloneOnADesktopWithoutPrimary) {
    FakePlatform fake;
    fake.clipboard.hasPrimary = false;
    fake.desktop.windows = {window(1, "C:\\Windows\\System32\\cmd.exe", "ConsoleWindowClass")};
    fake.desktop.active = 1;
    fake.clipboard.takeByOtherProgram(Selection::Clipboard, {true, {{"CF_UNICODETEXT", "copied"}}});
    std::optional<std::string> seenByTerminal;
    fake.keyboard.onChord = [&](const Chord&) { seenByTerminal = fake.clipboard.readText(Selection::Clipboard); };
    // Empties the journal after the setup, so that the exact comparison below covers the steps of
    // insertText alone.
    fake.journal.clear();
    Platform platform = fake.platform();

    insertText(platform, "dir", "auto");

    EXPECT_EQ(fake.keyboard.chords, std::vector{kShiftInsert});
    EXPECT_EQ(seenByTerminal, "dir");
    // The order matters as much as the steps: the text is on the clipboard before the chord, and
    // the old content returns after a wait of 120. Restoring earlier could make the terminal paste
    // the old content. No step mentions the primary selection.
    EXPECT_EQ(fake.journal, (Journal{"write CLIPBOARD dir", "sleep 40", "chord Shift+Insert", "sleep 120",
                                     "restore CLIPBOARD"}));
}

TEST(TerminalInsertion, NeverGetsTheCtrlChords) {
    for (const char* strategy :
         {"auto", "clipboard", "clipboardStrict", "accessibility", "typing", "other"}) {
        FakePlatform fake;
        // The executable is a Python interpreter, so the window can be known as a terminal by its
        // class or instance alone.
        fake.desktop.windows = {window(1, "/usr/bin/python3.11", "Terminator", "terminator")};
        fake.desktop.active = 1;
        Platform platform = fake.platform();

        insertText(platform, "echo hi", strategy);

        // No chord at all passes too: the loop limits which chord a terminal may get, not whether
        // it gets one.
        for (const Chord& chord : fake.keyboard.chords) EXPECT_EQ(chord, kShiftInsert) << strategy;
    }
}

struct TerminalCase {
    WindowInfo window;
    bool terminal;
};

void PrintTo(const TerminalCase& c, std::ostream* out) {
    *out << '"' << c.window.exePath << "\" " << c.window.windowClass << " " << c.window.windowInstance;
}

class TerminalRecognition : public testing::TestWithParam<TerminalCase> {};

TEST_P(TerminalRecognition, ByExecutableClassOrInstance) {
    EXPECT_EQ(isTerminal(GetParam().window), GetParam().terminal);
}

// Names have to match as a whole: stterm-config contains both "st" and "term" and is still no
// terminal. An interpreter counts when its window class or instance is a known one, as with Tilix,
// and not for a plain script. A window without an executable can still be recognised by its class,
// while one with nothing to go by is not a terminal.
INSTANTIATE_TEST_SUITE_P(
    Windows, TerminalRecognition,
    testing::Values(TerminalCase{window(1, "/usr/bin/xterm"), true},
                    TerminalCase{window(1, "/usr/libexec/gnome-terminal-server", "Gnome-terminal"), true},
                    TerminalCase{window(1, "/usr/bin/konsole"), true},
                    TerminalCase{window(1, "/usr/bin/kitty"), true},
                    TerminalCase{window(1, "/usr/bin/alacritty", "Alacritty"), true},
                    TerminalCase{window(1, "/usr/bin/wezterm-gui", "org.wezfurlong.wezterm"), true},
                    TerminalCase{window(1, "/usr/bin/foot"), true},
                    TerminalCase{window(1, "/usr/bin/st"), true},
                    TerminalCase{window(1, "/usr/bin/rxvt-unicode", "URxvt", "urxvt"), true},
                    TerminalCase{window(1, "", "XTerm"), true},
                    TerminalCase{window(1, "/usr/bin/python3.11", "Tilix", "tilix"), true},
                    TerminalCase{window(1, "C:\\Program Files\\WindowsApps\\Term\\WindowsTerminal.exe",
                                        "CASCADIA_HOSTING_WINDOW_CLASS"), true},
                    TerminalCase{window(1, "C:\\Windows\\System32\\WindowsPowerShell\\v1.0\\powershell.exe",
                                        "ConsoleWindowClass"), true},
                    TerminalCase{window(1, "C:\\msys64\\usr\\bin\\mintty.exe", "mintty"), true},
                    TerminalCase{window(1, "C:\\Windows\\System32\\notepad.exe", "Notepad"), false},
                    TerminalCase{window(1, "/usr/bin/gedit", "Gedit", "gedit"), false},
                    TerminalCase{window(1, "/usr/bin/stterm-config"), false},
                    TerminalCase{window(1, "/usr/bin/python3.11", "Gtk_field.py", "gtk_field.py"), false},
                    TerminalCase{window(1, ""), false}));

// Every terminal emulator Parlex knows, seen by its executable and by its window class alone (as when
// it runs under an interpreter): each must get Shift+Insert, never Ctrl+V.
TEST(KnownTerminals, EachIsRecognisedByExecutableAndByWindowClass) {
    const char* names[] = {"alacritty", "aterm", "blackbox", "cascadia_hosting_window_class", "com.gexperts.tilix",
                           "com.mitchellh.ghostty", "consolewindowclass", "contour", "cool-retro-term", "deepin-terminal", "eterm", "foot", "footclient",
                           "ghostty", "gnome-terminal", "gnome-terminal-server", "guake", "hyper", "kgx",
                           "kitty", "konsole", "lxterminal", "mate-terminal", "mintty", "mlterm", "org.gnome.console",
                           "org.gnome.ptyxis", "org.wezfurlong.wezterm", "ptyxis", "qterminal", "rxvt",
                           "sakura", "st", "st-256color", "terminator", "terminology", "tilda", "tilix",
                           "urxvt", "urxvtc", "urxvtd", "uxterm", "wezterm", "wezterm-gui", "windowsterminal", "xfce4-terminal",
                           "xterm", "yakuake", "zutty"};
    for (const std::string name : names) {
        std::string windowClass = name;
        // Raises the first letter by ASCII arithmetic, turning "xterm" into "Xterm", so the class
        // is matched without regard to case. This needs every name in the list to begin with a
        // lower-case letter.
        windowClass[0] = static_cast<char>(windowClass[0] - 'a' + 'A');
        // No window class is given here, and the next check gives an executable that says nothing,
        // so neither sign can stand in for the other.
        EXPECT_TRUE(isTerminal(window(1, "/usr/bin/" + name))) << name;
        EXPECT_TRUE(isTerminal(window(1, "/usr/bin/python3.11", windowClass))) << windowClass;
    }
}

}  // namespace
}  // namespace parlex::os
