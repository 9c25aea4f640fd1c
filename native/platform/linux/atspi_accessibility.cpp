/*
 * Finds the control with the keyboard focus in the application of the foreground window and wraps
 * it as a TextField backed by libatspi calls. The process id from the desktop picks the
 * application on the bus, and its windows are searched, active ones first, by a collection query
 * or else by a bounded walk. The object found, its text interfaces and the unit its toolkit counts
 * lengths in then go into an AtspiTextField. Failed calls are not reported as errors: they come
 * back as nullptr, nullopt, -1 or false.
 */
#include "atspi_accessibility.h"

#include <atspi/atspi.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "atspi_support.h"
#include "os/utf8.h"

namespace parlex::os {

namespace {

using namespace atspi;

// Bounds of the walk for the focused object in applications without a collection interface.
constexpr int kMaxWalkDepth = 64;
constexpr int kMaxWalkNodes = 4000;

// The focused object as the window's collection interface finds it; nullopt when the application
// offers no collection interface or the query fails (an answer of "none" is an empty Ref).
std::optional<Ref<AtspiAccessible>> focusedThroughCollection(AtspiAccessible* window) {
    Ref<AtspiCollection> collection(atspi_accessible_get_collection_iface(window));
    if (!collection) return std::nullopt;
    Ref<AtspiStateSet> focused(atspi_state_set_new(nullptr));
    atspi_state_set_add(focused.get(), ATSPI_STATE_FOCUSED);
    // The focused state is the sole criterion; attributes, roles and interfaces are left null, and
    // the final FALSE means the rule is not inverted.
    Ref<AtspiMatchRule> rule(atspi_match_rule_new(
        focused.get(), ATSPI_Collection_MATCH_ALL, nullptr, ATSPI_Collection_MATCH_ALL, nullptr,
        ATSPI_Collection_MATCH_ALL, nullptr, ATSPI_Collection_MATCH_ALL, FALSE));
    Error error;
    GArray* matches = atspi_collection_get_matches(collection.get(), rule.get(),
                                                   ATSPI_Collection_SORT_ORDER_CANONICAL, 1, TRUE, &error);
    // A failed query gives nullopt, which sends focusedIn() to the walk; an empty match list gives
    // an empty Ref, which does not.
    if (error || !matches) return std::nullopt;
    Ref<AtspiAccessible> found;
    // Each element carries a reference that freeing the array does not drop: the first passes to
    // `found`, and any beyond the one asked for are released here.
    if (matches->len > 0) found = Ref<AtspiAccessible>(g_array_index(matches, AtspiAccessible*, 0));
    for (guint i = 1; i < matches->len; ++i) g_object_unref(g_array_index(matches, AtspiAccessible*, i));
    g_array_free(matches, TRUE);
    return found;
}

// Depth-first search that tests an object before its children and returns a new reference, or an
// empty Ref. `budget` is shared by the whole recursion, so it bounds the objects visited in total,
// not per branch.
Ref<AtspiAccessible> focusedByWalking(AtspiAccessible* object, int depth, int& budget) {
    if (--budget < 0 || depth > kMaxWalkDepth) return {};
    Ref<AtspiStateSet> states(atspi_accessible_get_state_set(object));
    if (!states) return {};
    if (atspi_state_set_contains(states.get(), ATSPI_STATE_FOCUSED)) {
        // The caller keeps its own reference to `object`, so the returned Ref needs one more to
        // release.
        return Ref<AtspiAccessible>(static_cast<AtspiAccessible*>(g_object_ref(object)));
    }
    // Objects that manage their descendants (large tables, lists) create them on demand.
    if (depth > 0 && (!atspi_state_set_contains(states.get(), ATSPI_STATE_SHOWING) ||
                      atspi_state_set_contains(states.get(), ATSPI_STATE_MANAGES_DESCENDANTS))) {
        // The window itself, at depth 0, is exempt from this pruning. As the focus test comes
        // first, a focused table is still found; just its children are not walked.
        return {};
    }
    const int count = childCount(object);
    for (int i = 0; i < count && budget > 0; ++i) {
        Ref<AtspiAccessible> child = childAt(object, i);
        if (!child) continue;
        if (auto found = focusedByWalking(child.get(), depth + 1, budget)) return found;
    }
    return {};
}

// An optional holding an empty Ref counts as an answer here, so the walk runs on nullopt alone.
// Each window walked gets a fresh budget.
Ref<AtspiAccessible> focusedIn(AtspiAccessible* window) {
    if (auto answer = focusedThroughCollection(window)) return std::move(*answer);
    int budget = kMaxWalkNodes;
    return focusedByWalking(window, 0, budget);
}

// How an application counts the length that comes with a text to insert. The toolkits bridged
// through ATK count bytes of UTF-8; Qt's own bridge counts UTF-16 units (and pads or cuts the text
// to that length).
enum class LengthUnit { Utf8Bytes, Utf16Units };

// An application that does not tell its toolkit is taken to count bytes.
LengthUnit lengthUnitOf(AtspiAccessible* application) {
    Error error;
    gchar* toolkit = atspi_accessible_get_toolkit_name(application, &error);
    const bool qt = !error && toolkit && g_ascii_strcasecmp(toolkit, "Qt") == 0;
    g_free(toolkit);
    return qt ? LengthUnit::Utf16Units : LengthUnit::Utf8Bytes;
}

// `object` is empty when nothing focused was found, and `lengthUnit` then means nothing.
struct Focused {
    Ref<AtspiAccessible> object;
    LengthUnit lengthUnit = LengthUnit::Utf8Bytes;
};

// The focused object of the application with process `pid`: searched in its active windows first,
// then in the others.
Focused focusedObjectOf(int pid) {
    Ref<AtspiAccessible> desktop(atspi_get_desktop(0));
    if (!desktop) return {};
    const int applications = childCount(desktop.get());
    for (int a = 0; a < applications; ++a) {
        Ref<AtspiAccessible> application = childAt(desktop.get(), a);
        if (!application) continue;
        // This has to come before the process id is asked for, because that is already a call to
        // the application, whose answer could otherwise arrive on a connection another thread
        // serves.
        serveOnThisThread(application.get());
        Error error;
        const guint applicationPid = atspi_accessible_get_process_id(application.get(), &error);
        if (error || static_cast<int>(applicationPid) != pid) continue;
        // Sorting the windows first lets the active ones be searched before the others whatever
        // their order on the bus; the lists own the windows meanwhile.
        std::vector<Ref<AtspiAccessible>> active;
        std::vector<Ref<AtspiAccessible>> inactive;
        const int windows = childCount(application.get());
        for (int w = 0; w < windows; ++w) {
            Ref<AtspiAccessible> window = childAt(application.get(), w);
            if (!window) continue;
            (hasState(window.get(), ATSPI_STATE_ACTIVE) ? active : inactive).push_back(std::move(window));
        }
        // When no window has a focused object, the outer loop goes on, so a later application
        // entry with the same process id is searched too.
        for (const auto* group : {&active, &inactive}) {
            for (const auto& window : *group) {
                if (auto found = focusedIn(window.get()))
                    return {std::move(found), lengthUnitOf(application.get())};
            }
        }
    }
    return {};
}

// Owns references to the focused object and its interfaces. `text_` must not be empty, since it is
// used unchecked; `editable_` may be, and the editing methods then return false. Offsets count
// characters, not bytes.
class AtspiTextField : public TextField {
public:
    AtspiTextField(Ref<AtspiAccessible> object, Ref<AtspiText> text, Ref<AtspiEditableText> editable,
                   LengthUnit lengthUnit)
        : object_(std::move(object)),
          text_(std::move(text)),
          editable_(std::move(editable)),
          lengthUnit_(lengthUnit) {}

    // Both are needed: a control can offer the editing interface while its state says it is
    // read-only.
    bool editable() override { return editable_ && hasState(object_.get(), ATSPI_STATE_EDITABLE); }

    std::optional<std::string> text() override {
        Error countError;
        const int count = atspi_text_get_character_count(text_.get(), &countError);
        if (countError || count < 0) return std::nullopt;
        return range(0, count);
    }

    int caret() override {
        Error error;
        const int offset = atspi_text_get_caret_offset(text_.get(), &error);
        return error ? -1 : offset;
    }

    // Looks at the first selection alone. An empty one, with equal offsets, counts as none, and
    // the offsets are passed on in the order the application gives them.
    std::optional<std::pair<int, int>> selection() override {
        Error countError;
        const int count = atspi_text_get_n_selections(text_.get(), &countError);
        if (countError || count <= 0) return std::nullopt;
        Error error;
        AtspiRange* range = atspi_text_get_selection(text_.get(), 0, &error);
        if (error || !range) return std::nullopt;
        // The offsets are copied out because the range is freed on the next line.
        const std::pair<int, int> selected{range->start_offset, range->end_offset};
        g_free(range);
        if (selected.first == selected.second) return std::nullopt;
        return selected;
    }

    bool insertText(int offset, const std::string& text) override {
        if (!editable_) return false;
        std::size_t length = text.size();
        if (lengthUnit_ == LengthUnit::Utf16Units) {
            length = 0;
            // A character above U+FFFF takes a surrogate pair in UTF-16. For "aé😀" the length is 1
            // + 1 + 2 = 4 units, against 1 + 2 + 4 = 7 bytes of UTF-8.
            for (char32_t c : decodeUtf8(text)) length += c > 0xFFFF ? 2 : 1;
        }
        Error error;
        const gboolean done = atspi_editable_text_insert_text(editable_.get(), offset, text.c_str(),
                                                              static_cast<gint>(length), &error);
        // An application can refuse the edit without raising an error, so both results are
        // checked.
        return !error && done;
    }

    bool deleteText(int start, int end) override {
        if (!editable_) return false;
        Error error;
        const gboolean done = atspi_editable_text_delete_text(editable_.get(), start, end, &error);
        return !error && done;
    }

    bool setCaret(int offset) override {
        Error error;
        const gboolean done = atspi_text_set_caret_offset(text_.get(), offset, &error);
        return !error && done;
    }

    std::optional<std::string> selectedText() override {
        const auto selected = selection();
        if (!selected) return std::nullopt;
        // Puts the offsets in ascending order, as a selection may be given end first: 9 and 4 are
        // read as 4 to 9.
        return range(std::min(selected->first, selected->second),
                     std::max(selected->first, selected->second));
    }

private:
    // Reads the characters from `start` up to but not including `end`, and copies them so that the
    // C string can be freed.
    std::optional<std::string> range(int start, int end) {
        Error error;
        gchar* text = atspi_text_get_text(text_.get(), start, end, &error);
        if (error || !text) return std::nullopt;
        std::string result(text);
        g_free(text);
        return result;
    }

    Ref<AtspiAccessible> object_;
    Ref<AtspiText> text_;
    Ref<AtspiEditableText> editable_;
    LengthUnit lengthUnit_;
};

}  // namespace

// Connects to the bus on the constructing thread. `desktop` is kept by reference and must outlive
// this object.
AtspiAccessibility::AtspiAccessibility(Desktop& desktop) : desktop_(desktop), available_(initialiseAtspi()) {}

std::unique_ptr<TextField> AtspiAccessibility::focusedTextField() {
    // Calling initialiseAtspi() again does not reconnect; it handles the events queued since the
    // last use, so that the search does not start from old state.
    if (!available_ || !initialiseAtspi()) return nullptr;
    const auto window = desktop_.activeWindow();
    if (!window || window->pid <= 0) return nullptr;
    Focused focused = focusedObjectOf(window->pid);
    if (!focused.object) return nullptr;
    Ref<AtspiText> text(atspi_accessible_get_text_iface(focused.object.get()));
    // A focused control without a text interface, such as a button, is no text field.
    if (!text) return nullptr;
    // This may be empty; the field can then still be read, but editable() is false.
    Ref<AtspiEditableText> editable(atspi_accessible_get_editable_text_iface(focused.object.get()));
    return std::make_unique<AtspiTextField>(std::move(focused.object), std::move(text), std::move(editable),
                                            focused.lengthUnit);
}

}  // namespace parlex::os
