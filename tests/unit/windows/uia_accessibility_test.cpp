// UI Automation over a fake client: COM objects with C vtables (the binary layout every COM client
// calls through), built from a small table of what the focused element offers. The element's text
// and selection live in a real edit control, served by a thread of its own as another program's
// would be. The fake counts every object it makes and every one released.
#define CINTERFACE
#include "platform/windows/uia_headers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "os/accessible_insert.h"
#include "platform/windows/uia_accessibility.h"
#include "platform/windows/utf16.h"

namespace parlex::os {
namespace {

// What the focused element offers.
struct FocusedElement {
    // The defaults describe an ordinary writable field, so a test case names only what differs.
    bool valuePattern = true;
    bool readOnly = false;
    bool editControl = true;  // its native window is the edit control; otherwise a plain window
    // The element's identity: a test changes it to play a focus that has moved on.
    std::vector<int> runtimeId{42, 7};
};

// The fake's bookkeeping, shared by its objects.
struct Ledger {
    // Atomic because clients are made on threads other than the test's, which reads these counts.
    std::atomic<int> made{0};
    std::atomic<int> released{0};
    std::atomic<int> valuesSet{0};
    // Every client was made away from the caller's thread, in a single-threaded apartment.
    std::atomic<bool> clientsInTheirOwnApartments{true};
};

// Each fake object points back here instead of holding its own copy, so a change made by a test
// shows at the next call, even on objects that already exist.
struct FakeWorld {
    FocusedElement element;
    HWND edit = nullptr;
    HWND plain = nullptr;
    Ledger ledger;
};

// One fake COM object: its vtable first, as COM lays objects out.
template <typename Vtbl>
struct Object {
    // Has to stay the first member: callers read the vtable pointer at the object's own address,
    // and the casts in make() and self() rely on that.
    const Vtbl* lpVtbl;
    LONG references;
    FakeWorld* world;
};

template <typename Vtbl>
Object<Vtbl>* self(void* object) {
    // Turns the interface pointer that a vtable function receives back into the fake object behind
    // it.
    return static_cast<Object<Vtbl>*>(object);
}

template <typename Vtbl>
ULONG STDMETHODCALLTYPE addRef(void* object) {
    return static_cast<ULONG>(InterlockedIncrement(&self<Vtbl>(object)->references));
}

template <typename Vtbl>
ULONG STDMETHODCALLTYPE release(void* object) {
    auto* o = self<Vtbl>(object);
    const LONG left = InterlockedDecrement(&o->references);
    if (left == 0) {
        // Counted before the delete, because the ledger is reached through the object itself.
        ++o->world->ledger.released;
        delete o;
    }
    // Uses the local copy of the count, as the object may be gone by now.
    return static_cast<ULONG>(left);
}

template <typename Vtbl, typename Interface>
Interface* make(const Vtbl& vtbl, FakeWorld& world) {
    ++world.ledger.made;
    // The new object starts with one reference, which belongs to the caller, as COM expects of
    // anything handed out.
    return reinterpret_cast<Interface*>(new Object<Vtbl>{&vtbl, 1, &world});
}

std::wstring editText(HWND edit) {
    wchar_t text[512];
    // Blocks until the control's thread answers. The buffer size includes the terminating null, so
    // at most 511 units are read.
    const auto length = SendMessageW(edit, WM_GETTEXT, std::size(text), reinterpret_cast<LPARAM>(text));
    return {text, static_cast<std::size_t>(length)};
}

// The Value pattern: the edit control's text.
const IUIAutomationValuePatternVtbl kValueVtbl = [] {
    // Slots not filled in below stay null, so calling any other method of the interface,
    // QueryInterface included, would crash the test.
    IUIAutomationValuePatternVtbl v{};
    v.AddRef = [](IUIAutomationValuePattern* This) { return addRef<IUIAutomationValuePatternVtbl>(This); };
    v.Release = [](IUIAutomationValuePattern* This) { return release<IUIAutomationValuePatternVtbl>(This); };
    v.get_CurrentValue = [](IUIAutomationValuePattern* This, BSTR* value) -> HRESULT {
        // The string is newly allocated on each call, and by COM's rules the caller frees it.
        const std::wstring text = editText(self<IUIAutomationValuePatternVtbl>(This)->world->edit);
        *value = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
        return S_OK;
    };
    v.get_CurrentIsReadOnly = [](IUIAutomationValuePattern* This, BOOL* readOnly) -> HRESULT {
        *readOnly = self<IUIAutomationValuePatternVtbl>(This)->world->element.readOnly;
        return S_OK;
    };
    v.SetValue = [](IUIAutomationValuePattern* This, BSTR value) -> HRESULT {
        FakeWorld& world = *self<IUIAutomationValuePatternVtbl>(This)->world;
        // Refused before the counter moves, so valuesSet counts only the writes that were
        // accepted.
        if (world.element.readOnly) return E_ACCESSDENIED;
        ++world.ledger.valuesSet;
        // Setting a whole value puts the caret at its start, as edit controls do.
        SendMessageW(world.edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(value));
        return S_OK;
    };
    return v;
}();

const IUIAutomationElementVtbl kElementVtbl = [] {
    IUIAutomationElementVtbl v{};
    v.AddRef = [](IUIAutomationElement* This) { return addRef<IUIAutomationElementVtbl>(This); };
    v.Release = [](IUIAutomationElement* This) { return release<IUIAutomationElementVtbl>(This); };
    v.GetRuntimeId = [](IUIAutomationElement* This, SAFEARRAY** id) -> HRESULT {
        // Read from the world on each call, so changing runtimeId gives even an element fetched
        // earlier a new identity.
        const std::vector<int>& runtimeId = self<IUIAutomationElementVtbl>(This)->world->element.runtimeId;
        *id = SafeArrayCreateVector(VT_I4, 0, static_cast<ULONG>(runtimeId.size()));
        // SafeArrayPutElement copies each number into the array, which then belongs to the caller.
        for (LONG i = 0; i < static_cast<LONG>(runtimeId.size()); ++i) {
            SafeArrayPutElement(*id, &i, const_cast<int*>(&runtimeId[static_cast<std::size_t>(i)]));
        }
        return S_OK;
    };
    v.GetCurrentPatternAs = [](IUIAutomationElement* This, PATTERNID pattern, REFIID, void** out) -> HRESULT {
        FakeWorld& world = *self<IUIAutomationElementVtbl>(This)->world;
        *out = nullptr;
        // A missing pattern is reported as success with a null pointer, so the caller has to check
        // the pointer and not just the result.
        if (pattern != UIA_ValuePatternId || !world.element.valuePattern) return S_OK;
        *out = make<IUIAutomationValuePatternVtbl, IUIAutomationValuePattern>(kValueVtbl, world);
        return S_OK;
    };
    v.get_CurrentNativeWindowHandle = [](IUIAutomationElement* This, UIA_HWND* window) -> HRESULT {
        // The plain window is a static control. It stands for an element whose native window
        // cannot tell where the caret is.
        FakeWorld& world = *self<IUIAutomationElementVtbl>(This)->world;
        *window = world.element.editControl ? world.edit : world.plain;
        return S_OK;
    };
    return v;
}();

const IUIAutomationVtbl kClientVtbl = [] {
    IUIAutomationVtbl v{};
    v.AddRef = [](IUIAutomation* This) { return addRef<IUIAutomationVtbl>(This); };
    v.Release = [](IUIAutomation* This) { return release<IUIAutomationVtbl>(This); };
    // Makes a new element on every call, so each one fetched must be released separately for the
    // counts to match.
    v.GetFocusedElement = [](IUIAutomation* This, IUIAutomationElement** element) -> HRESULT {
        *element = make<IUIAutomationElementVtbl, IUIAutomationElement>(kElementVtbl, *self<IUIAutomationVtbl>(This)->world);
        return S_OK;
    };
    return v;
}();

// Another program's window with an edit control, on a thread that runs its message loop.
class ControlThread {
public:
    ControlThread() {
        // Windows belong to the thread that creates them, so the new thread makes both and passes
        // the handles back through the promise. The constructor waits for them.
        std::promise<std::pair<HWND, HWND>> made;
        auto windows = made.get_future();
        thread_ = std::thread([this, &made] {
            // Stored before the promise is fulfilled, so it is set by the time the constructor
            // returns and the destructor can use it.
            threadId_ = GetCurrentThreadId();
            // Neither window has WS_VISIBLE, so nothing appears on the screen.
            HWND plain = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
            HWND edit = CreateWindowExW(0, L"EDIT", L"", WS_POPUP, 0, 0, 200, 20, nullptr, nullptr, nullptr, nullptr);
            made.set_value({edit, plain});
            MSG message;
            while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
            // Done here after the loop ends, because only the creating thread may destroy a
            // window.
            DestroyWindow(edit);
            DestroyWindow(plain);
        });
        std::tie(edit, plain) = windows.get();
    }
    ~ControlThread() {
        // WM_QUIT makes GetMessageW return 0, which ends the loop. The thread already has a
        // message queue, since it has created windows.
        PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
        thread_.join();
    }

    HWND edit = nullptr;
    HWND plain = nullptr;

private:
    std::thread thread_;
    DWORD threadId_ = 0;
};

class UiaAccessibilityTest : public testing::Test {
protected:
    void SetUp() override {
        world.edit = controls.edit;
        world.plain = controls.plain;
    }

    void show(const std::string& text, int start, int end) {
        // The text goes first, since setting it resets the selection. Equal start and end values
        // place only the caret.
        SendMessageW(world.edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(toUtf16(text).c_str()));
        SendMessageW(world.edit, EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
    }
    std::string text() { return fromUtf16(editText(world.edit)); }
    std::pair<int, int> selection() {
        DWORD start = 0, end = 0;
        SendMessageW(world.edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return {static_cast<int>(start), static_cast<int>(end)};
    }

    UiaAccessibility accessibility() {
        // UiaAccessibility calls this whenever it wants a client. The lambda checks the thread it
        // is called on and counts the client like any other fake object.
        return UiaAccessibility([this]() -> IUIAutomation* {
            APTTYPE type{};
            APTTYPEQUALIFIER qualifier{};
            // The first single-threaded apartment of a process is its main one.
            const bool singleThreaded = SUCCEEDED(CoGetApartmentType(&type, &qualifier)) &&
                                        (type == APTTYPE_STA || type == APTTYPE_MAINSTA);
            // Only ever cleared, so one client made on the wrong thread fails the test even if
            // later ones are right. A failed apartment query counts as wrong too.
            if (!singleThreaded || GetCurrentThreadId() == testThread) world.ledger.clientsInTheirOwnApartments = false;
            return make<IUIAutomationVtbl, IUIAutomation>(kClientVtbl, world);
        });
    }

    ControlThread controls;
    FakeWorld world;
    // Initialized while the fixture is constructed, on the same thread that later runs the test
    // body.
    DWORD testThread = GetCurrentThreadId();
};

struct InsertCase {
    const char* name;
    FocusedElement element;
    std::string before;
    int start, end;  // the selection, UTF-16 units
    std::string insert;
    AccessibleWrite outcome;
    std::string after;
    int caret;  // UTF-16 units
};

void PrintTo(const InsertCase& c, std::ostream* out) { *out << c.name; }

class UiaInsertion : public UiaAccessibilityTest, public testing::WithParamInterface<InsertCase> {};

TEST_P(UiaInsertion, WritesAtTheCaretKeepingTheRestAndReleasesEveryObject) {
    const InsertCase& c = GetParam();
    // The case's element has to be in place before the field is looked up, since the fakes answer
    // from it.
    world.element = c.element;
    show(c.before, c.start, c.end);
    UiaAccessibility uia = accessibility();

    const auto field = uia.focusedTextField();
    ASSERT_TRUE(field);
    EXPECT_EQ(writeAtCaret(*field, c.insert), c.outcome);

    EXPECT_EQ(text(), c.after);
    // Checked only after a completed write. In the other cases the caret value in the table is not
    // used.
    if (c.outcome == AccessibleWrite::Done) EXPECT_EQ(selection(), std::pair(c.caret, c.caret));
    // Unchanged text could also come from writing the same value back, so the count must show that
    // no value was set.
    if (c.outcome == AccessibleWrite::Untouched) EXPECT_EQ(world.ledger.valuesSet, 0);
    // Keeps the next comparison from passing as 0 equals 0.
    EXPECT_GT(world.ledger.made, 0);
    // Both the field and uia are still alive here, so this also shows that they hold no COM object
    // between calls.
    EXPECT_EQ(world.ledger.released, world.ledger.made);
    EXPECT_TRUE(world.ledger.clientsInTheirOwnApartments);
}

// Carets count UTF-16 units. "thére 🎉" has 8, as the emoji takes two, so a selection starting at 6
// ends with the caret at 14. In the surrogate case the caret starts at 2, behind the whole emoji,
// and ends at 3. Since the fake's SetValue leaves the caret at the start, these values also
// require the caret to be placed after the write.
INSTANTIATE_TEST_SUITE_P(
    Fields, UiaInsertion,
    testing::Values(
        InsertCase{"AtTheCaret", {}, "Hello world", 5, 5, ", dear", AccessibleWrite::Done, "Hello, dear world", 11},
        InsertCase{"OverTheSelection", {}, "Hello world, again", 6, 11, "thére 🎉", AccessibleWrite::Done,
                   "Hello thére 🎉, again", 14},
        InsertCase{"AfterAPairOfSurrogates", {}, "🎉 world", 2, 2, "!", AccessibleWrite::Done, "🎉! world", 3},
        InsertCase{"ReadOnlyRefuses", {.readOnly = true}, "fixed", 5, 5, "more", AccessibleWrite::Untouched, "fixed", 0},
        InsertCase{"NoEditControlHasNoKnownCaret", {.editControl = false}, "Hello world", 5, 5, "!",
                   AccessibleWrite::Untouched, "Hello world", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiaAccessibilityTest, ReadsTheSelectedTextAndNothingWhereOnlyTheCaretIs) {
    // In UTF-16 units "wörld 🎉" is 8 long, so it runs from 6 to 14.
    show("Hello wörld 🎉!", 6, 14);
    UiaAccessibility uia = accessibility();
    const auto field = uia.focusedTextField();
    ASSERT_TRUE(field);

    EXPECT_EQ(field->selectedText(), "wörld 🎉");
    // The field counts code points, where the emoji is one: the edit control's 14 becomes 13.
    EXPECT_EQ(field->selection(), std::pair(6, 13));

    // The same field object is asked again, so it has to read the control afresh and not answer
    // from the earlier text.
    show("Hello", 2, 2);
    EXPECT_EQ(field->selectedText(), std::nullopt);
    EXPECT_EQ(field->caret(), 2);
    EXPECT_EQ(world.ledger.released, world.ledger.made);
}

TEST_F(UiaAccessibilityTest, AnElementWithoutTheValuePatternIsNoTextField) {
    world.element.valuePattern = false;
    UiaAccessibility uia = accessibility();

    EXPECT_EQ(uia.focusedTextField(), nullptr);
    // Finding no text field still creates COM objects on the way, and these must be released as
    // well.
    EXPECT_EQ(world.ledger.released, world.ledger.made);
}

TEST_F(UiaAccessibilityTest, ActsOnlyOnTheElementFoundFirst) {
    show("Hello", 5, 5);
    UiaAccessibility uia = accessibility();
    const auto field = uia.focusedTextField();
    ASSERT_TRUE(field);

    // Only the last number differs from the default {42, 7}, so the whole id has to be compared.
    world.element.runtimeId = {42, 8};  // the focus moved to another element

    // The old field refuses to write and to read once the id differs, although the edit control
    // behind it is the same and would accept both.
    EXPECT_FALSE(field->insertText(5, "!"));
    EXPECT_EQ(field->text(), std::nullopt);
    EXPECT_EQ(text(), "Hello");
    EXPECT_EQ(world.ledger.released, world.ledger.made);
}

TEST_F(UiaAccessibilityTest, WithoutAClientThereIsNoField) {
    // A factory may return null when no client can be made; the lookup then gives null instead of
    // using the pointer.
    UiaAccessibility uia([]() -> IUIAutomation* { return nullptr; });
    EXPECT_EQ(uia.focusedTextField(), nullptr);
}

}  // namespace
}  // namespace parlex::os
