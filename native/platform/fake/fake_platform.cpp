/*
 * Plays the operating system in memory, so that code above the platform interface runs without a
 * real desktop. A test sets fields, runs its code and reads back what was recorded. Clipboard,
 * keyboard and clock append to one journal in the order of the calls, and hooks such as `onChord`
 * and `onSleep` run inside the call that triggers them, so a test can change state in the middle
 * of a sequence. Text fields and backend services given to callers refer to the fakes' own state,
 * so the fakes must outlive them.
 */
#include "fake_platform.h"

#include <algorithm>
#include <utility>

#include "os/clipboard_formats.h"
#include "os/utf8.h"

namespace parlex::os {

namespace {

// A null journal drops the line, so a clipboard, keyboard or clock also works outside a
// FakePlatform.
void note(Journal* journal, std::string line) {
    if (journal) journal->push_back(std::move(line));
}

// Edits the state it was given by reference, so the test sees each change at once. Replacing or
// clearing that state while a field is in use would change or end what the field refers to.
class FakeTextField : public TextField {
public:
    explicit FakeTextField(FakeTextFieldState& state) : state_(state) {}

    bool editable() override { return state_.editable; }
    std::optional<std::string> text() override {
        return state_.readable ? std::optional(state_.text) : std::nullopt;
    }
    int caret() override { return state_.caret; }
    std::optional<std::pair<int, int>> selection() override { return state_.selection; }

    bool insertText(int offset, const std::string& text) override {
        // Noted before the range check, so `edits` also shows attempts that were turned down.
        state_.edits.push_back("insert " + std::to_string(offset) + " " + text);
        std::u32string codePoints = decodeUtf8(state_.text);
        if (offset < 0 || offset > static_cast<int>(codePoints.size())) return false;
        // `appliesEdits` and `reportsSuccess` are independent: with the first false and the second
        // true, the control claims an insertion that left its text unchanged.
        if (state_.appliesEdits) {
            const std::u32string inserted = decodeUtf8(text);
            codePoints.insert(offset, inserted);
            state_.text = encodeUtf8(codePoints);
            // A caret at the insertion point moves behind the new text: with the caret at 2,
            // inserting "xy" at 2 puts it at 4, while inserting at 3 leaves it at 2.
            if (state_.caret >= offset) state_.caret += static_cast<int>(inserted.size());
        }
        return state_.reportsSuccess;
    }

    bool deleteText(int start, int end) override {
        state_.edits.push_back("delete " + std::to_string(start) + " " + std::to_string(end));
        std::u32string codePoints = decodeUtf8(state_.text);
        if (start < 0 || start > end || end > static_cast<int>(codePoints.size())) return false;
        if (state_.appliesEdits) {
            codePoints.erase(start, end - start);
            state_.text = encodeUtf8(codePoints);
            // The caret keeps its place in the remaining text. Deleting 1 to 4 takes a caret at 5
            // to 2 and one at 3, inside the gap, to 1; a caret at 1 stays.
            if (state_.caret >= end) {
                state_.caret -= end - start;
            } else if (state_.caret > start) {
                state_.caret = start;
            }
            // The selection's offsets were counted in the old text and may now point past its end.
            state_.selection.reset();
        }
        return state_.reportsSuccess;
    }

    // Moves the caret whatever `appliesEdits` says; with `reportsSuccess` false it moves and still
    // answers false.
    bool setCaret(int offset) override {
        state_.edits.push_back("caret " + std::to_string(offset));
        if (offset < 0 || offset > static_cast<int>(decodeUtf8(state_.text).size())) return false;
        state_.caret = offset;
        state_.selection.reset();
        return state_.reportsSuccess;
    }

    std::optional<std::string> selectedText() override {
        if (!state_.selection) return std::nullopt;
        const auto [start, end] = *state_.selection;
        const std::u32string codePoints = decodeUtf8(state_.text);
        // Tests write the selection directly, so it may not fit the text; such a range answers
        // nullopt, where substr would throw for a start past the end.
        if (start < 0 || start > end || end > static_cast<int>(codePoints.size())) return std::nullopt;
        return encodeUtf8(std::u32string_view(codePoints).substr(start, end - start));
    }

private:
    FakeTextFieldState& state_;
};

}  // namespace

// Modifiers come out in this fixed order however the chord was built, so journal lines can be
// compared as text: Control, Shift and V give "Ctrl+Shift+V".
std::string describe(const Chord& chord) {
    std::string text;
    for (const auto& [modifier, name] : {std::pair{Modifier::Control, "Ctrl+"},
                                         std::pair{Modifier::Shift, "Shift+"},
                                         std::pair{Modifier::Alt, "Alt+"},
                                         std::pair{Modifier::Super, "Super+"}}) {
        if (has(chord.modifiers, modifier)) text += name;
    }
    switch (chord.key) {
    case ChordKey::V:
        return text + "V";
    case ChordKey::C:
        return text + "C";
    case ChordKey::Insert:
        return text + "Insert";
    case ChordKey::Right:
        return text + "Right";
    }
    return text;
}

std::string describe(Selection selection) {
    return selection == Selection::Clipboard ? "CLIPBOARD" : "PRIMARY";
}

void FakeClipboard::takeByOtherProgram(Selection selection, ClipboardContents contents) {
    note(journal, "other program takes " + describe(selection));
    auto& s = state(selection);
    s.contents = std::move(contents);
    s.ours = false;
    // Counted even if the contents are the same as before, so waitForChange notices the new owner.
    ++s.changes;
}

// Reads by way of snapshot, so it also uses up a pending `afterSnapshotRead`.
std::optional<std::string> FakeClipboard::readText(Selection selection) {
    return snapshot(selection).text();
}

void FakeClipboard::writeText(Selection selection, const std::string& text) {
    note(journal, "write " + describe(selection) + " " + text);
    auto& s = state(selection);
    s.contents = {true, textFormats(text)};
    s.ours = true;
    ++s.changes;
}

ClipboardContents FakeClipboard::snapshot(Selection selection) {
    ClipboardContents contents = state(selection).contents;
    // The copy above is taken first, so the caller gets the old contents even if the hook replaces
    // them. The hook is emptied before it runs, so it can take a snapshot itself without running
    // again.
    if (auto meanwhile = std::exchange(afterSnapshotRead, nullptr)) meanwhile();
    return contents;
}

void FakeClipboard::restore(Selection selection, const ClipboardContents& contents) {
    // With nothing to put back, the selection keeps its contents, owner and count, and the journal
    // gets no line.
    if (!contents.present) return;
    note(journal, "restore " + describe(selection));
    auto& s = state(selection);
    s.contents = contents;
    s.ours = true;
    ++s.changes;
}

void FakeClipboard::restoreIfStillOurs(Selection selection, const ClipboardContents& contents) {
    // Leaves alone what another program copied after our write, since takeByOtherProgram cleared
    // `ours`.
    if (state(selection).ours) restore(selection, contents);
}

bool FakeClipboard::ownsSelection(Selection selection) { return state(selection).ours; }

std::uint64_t FakeClipboard::changeCount(Selection selection) { return state(selection).changes; }

// Answers at once and ignores the timeout: a change counts only if it came before the call, for
// instance from `onChord`.
bool FakeClipboard::waitForChange(Selection selection, std::uint64_t since, int) {
    return state(selection).changes != since;
}

bool FakeKeyboard::sendChord(const Chord& chord) {
    // A held key leaves only the journal line: the chord is not added to `chords` and `onChord`
    // does not run.
    if (keyHeld) {
        note(journal, "chord " + describe(chord) + " not sent: a key is held");
        return false;
    }
    note(journal, "chord " + describe(chord));
    chords.push_back(chord);
    // Runs after the chord is noted, so whatever the hook writes to the journal follows the chord
    // that caused it.
    if (onChord) onChord(chord);
    return true;
}

void FakeKeyboard::typeText(const std::string& text) {
    note(journal, "type " + text);
    typed += text;
}

std::optional<WindowInfo> FakeDesktop::activeWindow() {
    for (const WindowInfo& window : windows) {
        // An `active` id that is no longer among the windows gives nullopt, as if no window were
        // active.
        if (active && window.id == *active) return window;
    }
    return std::nullopt;
}

bool FakeDesktop::activate(WindowId id) {
    // Records refused and unknown windows too. Success changes `active` only; the stacking order
    // in `windows` stays.
    activations.push_back(id);
    if (refusesActivation.count(id) > 0) return false;
    for (const WindowInfo& window : windows) {
        if (window.id == id) {
            active = id;
            return true;
        }
    }
    return false;
}

int FakeDesktop::selectionOwnerPid(Selection selection) {
    const auto owner = selectionOwnerPids.find(selection);
    return owner == selectionOwnerPids.end() ? 0 : owner->second;
}

std::unique_ptr<TextField> FakeAccessibility::focusedTextField() {
    if (!focused) return nullptr;
    return std::make_unique<FakeTextField>(*focused);
}

void FakeClock::sleepMs(int ms) {
    note(journal, "sleep " + std::to_string(ms));
    sleeps.push_back(ms);
    // No real time passes. The clock advances before the hook runs, so now() called from the hook
    // already includes this sleep.
    current += std::chrono::milliseconds(ms);
    if (onSleep) onSleep(ms);
}

// The three fakes point at this object's own journal, which is why a FakePlatform cannot be
// copied: a copy's fakes would write to the first one's journal.
FakePlatform::FakePlatform() {
    clipboard.journal = &journal;
    keyboard.journal = &journal;
    clock.journal = &journal;
}

std::optional<GrabFailure> FakeShortcutGrabber::grab(const KeyChord& chord, const std::string& name) {
    lastName = name;
    // A listed refusal wins over `isAvailable`, so a test can choose the failure for one chord
    // even while the grabber is unavailable.
    for (const auto& [refused, failure] : refusals) {
        if (refused == chord) return failure;
    }
    if (!isAvailable) return GrabFailure::Unavailable;
    // Grabbing a chord twice keeps one entry, so one release frees it.
    if (std::find(grabbed.begin(), grabbed.end(), chord) == grabbed.end()) grabbed.push_back(chord);
    return std::nullopt;
}

void FakeShortcutGrabber::release(const KeyChord& chord) {
    grabbed.erase(std::remove(grabbed.begin(), grabbed.end(), chord), grabbed.end());
}

void FakeShortcutGrabber::press(const KeyChord& chord, bool pressed) {
    if (std::find(grabbed.begin(), grabbed.end(), chord) != grabbed.end() && listener.key) listener.key(chord, pressed);
}

std::variant<StartAtLoginState, std::string> FakeStartAtLogin::set(bool enabled) {
    // A refusal returns its text and leaves the state as it was.
    if (refusal) return *refusal;
    state.enabled = enabled;
    return state;
}

DesktopShortcutState FakeDesktopShortcuts::state(const DesktopAction& action, const KeyChord& chord) {
    const auto found = entries.find(action);
    if (found == entries.end()) return DesktopShortcutState::Absent;
    // Compares the chord only; an entry with another name still counts as added.
    return found->second.chord == chord ? DesktopShortcutState::Added : DesktopShortcutState::OtherKeys;
}

std::optional<std::string> FakeDesktopShortcuts::add(const DesktopAction& action, const KeyChord& chord, const std::string& name) {
    if (refusal) return refusal;
    // Replaces an entry the action already has, which is how it moves to other keys. Actions
    // compare by kind and command id, so two commands have separate entries.
    entries[action] = {chord, name};
    return std::nullopt;
}

std::optional<std::string> FakeDesktopShortcuts::remove(const DesktopAction& action) {
    if (refusal) return refusal;
    entries.erase(action);
    return std::nullopt;
}

std::optional<std::string> FakeLocalBackend::setAtLogin(bool enabled) {
    if (refusal) return refusal;
    state.atLogin = enabled;
    return std::nullopt;
}

std::optional<std::string> FakeLocalBackend::start() {
    if (refusal) return refusal;
    ++starts;
    return std::nullopt;
}

std::optional<std::string> FakeLocalBackend::openSettingsFolder() {
    if (refusal) return refusal;
    ++folderOpenings;
    return std::nullopt;
}

namespace {

// The caller owns and destroys the service it gets, while the fake is a member of
// FakeDesktopPlatform; this forwarder can go without taking the recorded state with it.
class ForwardedLocalBackend : public LocalBackendService {
public:
    explicit ForwardedLocalBackend(FakeLocalBackend& fake) : fake_(fake) {}
    LocalBackendState read() override { return fake_.read(); }
    std::optional<std::string> setAtLogin(bool enabled) override { return fake_.setAtLogin(enabled); }
    std::optional<std::string> start() override { return fake_.start(); }
    std::optional<std::string> openSettingsFolder() override { return fake_.openSettingsFolder(); }

private:
    FakeLocalBackend& fake_;
};

// FakePlatform::platform() returns by value, so the result is kept here for platform() to return a
// reference to.
class SharedTextServices : public TextServices {
public:
    explicit SharedTextServices(FakePlatform& fakes) : platform_(fakes.platform()) {}
    Platform& platform() override { return platform_; }

private:
    Platform platform_;
};

}  // namespace

std::unique_ptr<TextServices> FakeDesktopPlatform::makeTextServices() {
    return std::make_unique<SharedTextServices>(text);
}

std::unique_ptr<LocalBackendService> FakeDesktopPlatform::makeLocalBackendService(const std::string& listen,
                                                                              const std::string& executable) {
    // Each call overwrites these, so they hold what the latest caller asked for.
    localBackend.listen = listen;
    localBackend.executable = executable;
    return std::make_unique<ForwardedLocalBackend>(localBackend);
}

}  // namespace parlex::os
