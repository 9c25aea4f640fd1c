// Compiled against Wine's headers, which declare UI Automation's client interfaces (see
// CMakeLists.txt); every other file of this folder uses mingw-w64's.
#define PARLEX_DEFINE_UIA_IDS
#include "uia_headers.h"

#include <algorithm>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "uia_accessibility.h"
#include "utf16.h"

namespace parlex::os {

namespace {

// Owns one reference to a COM interface.
template <typename Interface>
class Com {
public:
    Com() = default;
    // Takes over the caller's reference without adding one, so the caller must not release it as
    // well.
    explicit Com(Interface* adopted) : pointer_(adopted) {}
    ~Com() {
        if (pointer_) pointer_->Release();
    }
    Com(const Com&) = delete;
    Com& operator=(const Com&) = delete;
    // Leaves the source null, so that the reference is released once.
    Com(Com&& other) noexcept : pointer_(std::exchange(other.pointer_, nullptr)) {}

    // For calls that return an interface through a pointer. It does not release what is held
    // already, so use it on an empty Com; otherwise the earlier reference would leak.
    Interface** out() { return &pointer_; }
    Interface* operator->() const { return pointer_; }
    Interface& operator*() const { return *pointer_; }
    explicit operator bool() const { return pointer_ != nullptr; }

private:
    Interface* pointer_ = nullptr;
};

// Owns a BSTR.
class SystemString {
public:
    SystemString() = default;
    // The length is passed explicitly, so the view needs no terminating null and may contain null
    // characters.
    explicit SystemString(std::wstring_view text)
        : value_(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
    // SysFreeString accepts null, so an unset string needs no test.
    ~SystemString() { SysFreeString(value_); }
    SystemString(const SystemString&) = delete;
    SystemString& operator=(const SystemString&) = delete;

    // To be used on an empty string, since the call it is passed to overwrites the pointer without
    // freeing it.
    BSTR* out() { return &value_; }
    BSTR get() const { return value_; }
    // Copies the characters, so the result outlives this object. A null BSTR is by convention an
    // empty string.
    std::wstring view() const { return value_ ? std::wstring(value_, SysStringLen(value_)) : std::wstring(); }

private:
    BSTR value_ = nullptr;
};

using RuntimeId = std::vector<int>;

// Copies the id out of the SAFEARRAY the element returns, which is ours to destroy whether or not
// the reading succeeds. Without an id the element cannot be recognised later, so failure is kept
// apart from any real id.
std::optional<RuntimeId> runtimeIdOf(IUIAutomationElement& element) {
    SAFEARRAY* array = nullptr;
    if (FAILED(element.GetRuntimeId(&array)) || !array) return std::nullopt;
    std::optional<RuntimeId> id;
    LONG lower = 0;
    LONG upper = -1;
    int* items = nullptr;
    if (SUCCEEDED(SafeArrayGetLBound(array, 1, &lower)) && SUCCEEDED(SafeArrayGetUBound(array, 1, &upper)) &&
        SUCCEEDED(SafeArrayAccessData(array, reinterpret_cast<void**>(&items)))) {
        // Both bounds are inclusive: 0 and 3 mean four numbers. The copy has to be made before the
        // data is unlocked.
        id.emplace(items, items + (upper - lower + 1));
        SafeArrayUnaccessData(array);
    }
    SafeArrayDestroy(array);
    return id;
}

// An empty result stands both for a failed call and for one that succeeds but leaves the pointer
// null, so callers test it before use.
Com<IUIAutomationValuePattern> valuePattern(IUIAutomationElement& element) {
    Com<IUIAutomationValuePattern> pattern;
    if (FAILED(element.GetCurrentPatternAs(UIA_ValuePatternId, IID_IUIAutomationValuePattern,
                                           reinterpret_cast<void**>(pattern.out())))) {
        return {};
    }
    return pattern;
}

// Nothing means that the value could not be read; an empty field gives an empty string.
std::optional<std::wstring> currentValue(IUIAutomationValuePattern& value) {
    SystemString text;
    if (FAILED(value.get_CurrentValue(text.out()))) return std::nullopt;
    return text.view();
}

// The flag starts as TRUE and the call must succeed, so a control that does not answer counts as
// read-only.
bool writable(IUIAutomationValuePattern& value) {
    BOOL readOnly = TRUE;
    return SUCCEEDED(value.get_CurrentIsReadOnly(&readOnly)) && !readOnly;
}

// The element's own window when it is an edit control, which tells and takes its selection.
HWND editControlOf(IUIAutomationElement& element) {
    UIA_HWND handle = nullptr;
    if (FAILED(element.get_CurrentNativeWindowHandle(&handle)) || !handle) return nullptr;
    const auto window = static_cast<HWND>(handle);
    // Long enough for the class names compared below; a longer name is cut and still matches none
    // of them. A failed call gives length 0, which matches none either.
    wchar_t name[32];
    const int length = GetClassNameW(window, name, static_cast<int>(std::size(name)));
    const std::wstring_view windowClass(name, static_cast<std::size_t>(std::max(length, 0)));
    for (std::wstring_view edit : {L"Edit", L"RichEdit20W", L"RICHEDIT50W"}) {
        // Compares without regard to case, as window class names are, and independently of the
        // user's locale.
        if (CompareStringOrdinal(windowClass.data(), static_cast<int>(windowClass.size()), edit.data(),
                                 static_cast<int>(edit.size()), TRUE) == CSTR_EQUAL) {
            return window;
        }
    }
    return nullptr;
}

// A program that does not answer its window's messages in this time is taken for hung.
constexpr UINT kEditAnswerTimeoutMs = 500;

// Tells whether the window answered in time, not what it answered. The message's own result is
// dropped: EM_GETSEL delivers its positions through the two pointers, because its return value has
// room for only 16 bits each. Windows carries those pointers across processes for this message.
bool sendToEdit(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(edit, message, wParam, lParam, SMTO_ABORTIFHUNG, kEditAnswerTimeoutMs, &result) != 0;
}

// The text and the selection (UTF-16 units, start before end) of the element's edit control.
struct EditState {
    std::wstring text;
    std::size_t start;
    std::size_t end;
};

// Reads the text through the Value pattern and the selection through the window. Any missing part
// gives nothing, so callers never see a selection without its text.
std::optional<EditState> editStateOf(IUIAutomationElement& element) {
    const HWND edit = editControlOf(element);
    const auto value = edit ? valuePattern(element) : Com<IUIAutomationValuePattern>();
    const auto text = value ? currentValue(*value) : std::nullopt;
    if (!text) return std::nullopt;
    DWORD start = 0;
    DWORD end = 0;
    if (!sendToEdit(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end))) {
        return std::nullopt;
    }
    if (start > end) std::swap(start, end);
    // The text and the selection come from two separate calls, between which the field may change;
    // a selection reaching past the text read here cannot be used with it.
    if (end > text->size()) return std::nullopt;
    return EditState{*text, start, end};
}

// Sets the value to its current text with [start, end) (code points) replaced by `insert`.
bool replaceInValue(IUIAutomationElement& element, int start, int end, std::wstring_view insert) {
    const auto value = valuePattern(element);
    if (!value || !writable(*value)) return false;
    const auto current = currentValue(*value);
    // Offsets are checked against the value just read, not the one the caller saw. An end equal to
    // the length is allowed, which lets text be appended; start equal to end is a plain insertion.
    if (!current || start < 0 || start > end || static_cast<std::size_t>(end) > codePointCount(*current)) {
        return false;
    }
    // Callers count code points, the string counts UTF-16 units. In "a😀b", replacing [2, 3) with
    // "X" becomes units [3, 4), because the emoji takes two units, and gives "a😀X".
    const std::size_t from = unitsOfCodePoints(*current, static_cast<std::size_t>(start));
    const std::size_t to = unitsOfCodePoints(*current, static_cast<std::size_t>(end));
    SystemString changed(current->substr(0, from) + std::wstring(insert) + current->substr(to));
    return SUCCEEDED(value->SetValue(changed.get()));
}

// The way back from units to code points: in "a😀b", 3 units are 2 code points.
int codePointsBefore(const std::wstring& text, std::size_t units) {
    return static_cast<int>(codePointCount(std::wstring_view(text).substr(0, units)));
}

// Runs `operation` on the focused element in an apartment and with a client of its own, on a
// thread of its own. `expected`: the element must still have this runtime id. `failed` when there
// is no client, no focused element, or another one.
template <typename Result, typename Operation>
Result onFocusedElement(const UiaAccessibility::ClientFactory& factory, const RuntimeId* expected, Result failed,
                        Operation operation) {
    Result result = failed;
    // An apartment belongs to a thread, and the caller's thread may already have one of another
    // kind; a new thread has none. Joining at once makes the call synchronous, and keeps
    // everything captured by reference alive while the thread runs.
    std::thread([&] {
        const HRESULT initialized = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        {
            // This inner block ends before CoUninitialize, so the element and then the client are
            // released while the apartment is still open. Moving them out of it would release
            // interfaces after COM has closed.
            Com<IUIAutomation> client(factory());
            Com<IUIAutomationElement> element;
            // An element whose id cannot be read equals no expected id, so it is refused like a
            // different element.
            if (client && SUCCEEDED(client->GetFocusedElement(element.out())) && element &&
                (!expected || runtimeIdOf(*element) == *expected)) {
                result = operation(*element);
            }
        }
        // S_FALSE counts as success too and must be balanced; a failed initialization must not be.
        if (SUCCEEDED(initialized)) CoUninitialize();
    }).join();
    return result;
}

// Keeps the client factory and the runtime id but no COM interface, so nothing in it is tied to an
// apartment. Offsets taken and returned by its methods are code points, while the edit control and
// the strings inside use UTF-16 units.
class UiaTextField : public TextField {
public:
    UiaTextField(UiaAccessibility::ClientFactory factory, RuntimeId id)
        : factory_(std::move(factory)), id_(std::move(id)) {}

    bool editable() override {
        return run(false, [](IUIAutomationElement& element) {
            const auto value = valuePattern(element);
            return value && writable(*value);
        });
    }

    std::optional<std::string> text() override {
        return run(std::optional<std::string>(), [](IUIAutomationElement& element) -> std::optional<std::string> {
            const auto value = valuePattern(element);
            const auto current = value ? currentValue(*value) : std::nullopt;
            return current ? std::optional(fromUtf16(*current)) : std::nullopt;
        });
    }

    // With text selected, this is the end of the selection, since EM_GETSEL does not tell at which
    // end the caret stands; -1 means unknown.
    int caret() override {
        return run(-1, [](IUIAutomationElement& element) {
            const auto state = editStateOf(element);
            return state ? codePointsBefore(state->text, state->end) : -1;
        });
    }

    std::optional<std::pair<int, int>> selection() override {
        return run(std::optional<std::pair<int, int>>(),
                   [](IUIAutomationElement& element) -> std::optional<std::pair<int, int>> {
                       const auto state = editStateOf(element);
                       // An empty range is a bare caret, reported the same way as an unreadable
                       // selection.
                       if (!state || state->start == state->end) return std::nullopt;
                       return std::pair{codePointsBefore(state->text, state->start),
                                        codePointsBefore(state->text, state->end)};
                   });
    }

    bool insertText(int offset, const std::string& text) override {
        // Converted before the thread starts; the operation may refer to it because run waits for
        // the thread to end.
        const std::wstring units = toUtf16(text);
        return run(false, [&](IUIAutomationElement& element) { return replaceInValue(element, offset, offset, units); });
    }

    bool deleteText(int start, int end) override {
        return run(false, [&](IUIAutomationElement& element) { return replaceInValue(element, start, end, L""); });
    }

    bool setCaret(int offset) override {
        return run(false, [&](IUIAutomationElement& element) {
            // The text is read anew to check the offset and to convert it to units; an offset
            // equal to the length puts the caret at the end.
            const auto state = editStateOf(element);
            if (!state || offset < 0 || static_cast<std::size_t>(offset) > codePointCount(state->text)) return false;
            const auto units = static_cast<WPARAM>(unitsOfCodePoints(state->text, static_cast<std::size_t>(offset)));
            // The same position as start and end selects nothing and so just moves the caret.
            return sendToEdit(editControlOf(element), EM_SETSEL, units, static_cast<LPARAM>(units));
        });
    }

    std::optional<std::string> selectedText() override {
        return run(std::optional<std::string>(), [](IUIAutomationElement& element) -> std::optional<std::string> {
            const auto state = editStateOf(element);
            if (!state || state->start == state->end) return std::nullopt;
            // Start and end are already in UTF-16 units here, so they index the text directly,
            // without conversion.
            return fromUtf16(std::wstring_view(state->text).substr(state->start, state->end - state->start));
        });
    }

private:
    template <typename Result, typename Operation>
    Result run(Result failed, Operation operation) {
        // Passing the stored id ties each operation to the element found first; if the focus has
        // moved, `failed` comes back and the operation does not run.
        return onFocusedElement(factory_, &id_, std::move(failed), operation);
    }

    UiaAccessibility::ClientFactory factory_;
    RuntimeId id_;
};

}  // namespace

// The calling thread must have initialized COM before this, as onFocusedElement does. The caller
// receives the reference and has to release it.
IUIAutomation* UiaAccessibility::systemClient() {
    IUIAutomation* client = nullptr;
    if (FAILED(CoCreateInstance(CLSID_CUIAutomation, nullptr, CLSCTX_INPROC_SERVER, IID_IUIAutomation,
                                reinterpret_cast<void**>(&client)))) {
        return nullptr;
    }
    return client;
}

std::unique_ptr<TextField> UiaAccessibility::focusedTextField() {
    // No id is expected yet, so whichever element has the focus is taken.
    auto id = onFocusedElement(client_, nullptr, std::optional<RuntimeId>(),
                               [](IUIAutomationElement& element) -> std::optional<RuntimeId> {
                                   // Having a Value pattern is what makes an element a text field
                                   // here. Read-only ones pass as well; editable() tells them
                                   // apart later.
                                   if (!valuePattern(element)) return std::nullopt;
                                   return runtimeIdOf(element);
                               });
    if (!id) return nullptr;
    // The field gets its own copy of the factory, so it does not depend on this object staying
    // alive.
    return std::make_unique<UiaTextField>(client_, std::move(*id));
}

}  // namespace parlex::os
