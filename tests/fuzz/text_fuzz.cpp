// Text that other applications hand over: clipboard data in any of the text formats, and the text,
// caret and selection of a focused field, in any bytes. Input: a byte choosing what to check, then
// the data it reads. Decoding never fails; what comes out is always valid UTF-8; valid text passes
// unchanged; and a write into a field says Done or Untouched only when that is what the field shows.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "os/accessible_insert.h"
#include "platform/clipboard.h"
#include "os/clipboard_formats.h"
#include "os/utf8.h"

namespace {

using namespace parlex::os;

// Aborting makes the fuzzer stop and keep the input that broke the rule; the message on stderr
// tells which rule it was.
[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "text fuzz: %s\n", what);
    std::abort();
}

// Well-formed UTF-8 as the Unicode standard's table of well-formed byte sequences defines it, written
// independently of the decoder under test.
bool wellFormed(std::string_view text) {
    // Plain char may be signed, and then a byte such as 0xC2 would be negative and pass for ASCII
    // in the comparisons below. The cast prevents that.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char b = byte(i);
        std::size_t length = 0;
        // low and high bound the second byte only. They narrow after four lead bytes: E0 and F0
        // would otherwise allow overlong forms, ED surrogates, and F4 values above U+10FFFF. For
        // example ED A0 80 would spell U+D800, and it fails because A0 is above 9F.
        unsigned char low = 0x80, high = 0xBF;
        if (b <= 0x7F) length = 1;
        else if (b >= 0xC2 && b <= 0xDF) length = 2;
        else if (b == 0xE0) length = 3, low = 0xA0;
        else if (b == 0xED) length = 3, high = 0x9F;
        else if (b >= 0xE1 && b <= 0xEF) length = 3;
        else if (b == 0xF0) length = 4, low = 0x90;
        else if (b == 0xF4) length = 4, high = 0x8F;
        else if (b >= 0xF1 && b <= 0xF3) length = 4;
        else return false;
        // A sequence cut off by the end of the text is refused here, before the loop reads its
        // missing bytes.
        if (i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const unsigned char lo = k == 1 ? low : 0x80, hi = k == 1 ? high : 0xBF;
            if (byte(i + k) < lo || byte(i + k) > hi) return false;
        }
        i += length;
    }
    return true;
}

// Holds the conversions against wellFormed and against each other for the same bytes, so a fault
// in one shows up as a disagreement with another.
void checkConversions(const std::string& bytes) {
    const std::string clean = sanitizeUtf8(bytes);
    if (!wellFormed(clean)) fail("sanitized text is not valid UTF-8");
    if (wellFormed(bytes) && clean != bytes) fail("valid text was changed");
    if (sanitizeUtf8(clean) != clean) fail("sanitizing is not stable");
    const std::u32string codePoints = decodeUtf8(bytes);
    for (char32_t c : codePoints) {
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) fail("decoded a code point that does not exist");
    }
    // Sanitizing must equal a decode followed by an encode, so both routes have to treat broken
    // bytes in the same way, with the same number of replacements.
    if (encodeUtf8(codePoints) != clean) fail("decoding and encoding differ from sanitizing");
    // Latin-1 has one byte per character, so the sizes must match even when a code point has no
    // Latin-1 form.
    if (utf8ToLatin1(bytes).size() != codePoints.size()) fail("Latin-1 text has another length");
    const std::string fromLatin1 = latin1ToUtf8(bytes);
    // Lengths are compared in code points because the UTF-8 form can be longer: the byte E9
    // becomes C3 A9, two bytes but still one code point.
    if (!wellFormed(fromLatin1) || decodeUtf8(fromLatin1).size() != bytes.size()) fail("Latin-1 text decoded wrongly");
}

void checkClipboardText(FuzzedDataProvider& input) {
    static const char* const kNames[] = {"UTF8_STRING", "text/plain;charset=utf-8", "TEXT", "STRING", "image/png", "text/html"};
    ClipboardContents contents{input.ConsumeBool()};
    // Up to six formats are offered, in any order and with names possibly repeated, each with
    // arbitrary bytes that need not suit the name.
    while (input.remaining_bytes() > 0 && contents.formats.size() < 6) {
        const char* name = kNames[input.ConsumeIntegralInRange<std::size_t>(0, std::size(kNames) - 1)];
        contents.formats.emplace_back(name, input.ConsumeRandomLengthString(4096));
    }
    const auto text = contents.text();
    if (!text) return;
    if (!contents.present) fail("an absent clipboard has text");
    if (!wellFormed(*text) || text->find('\0') != std::string::npos) fail("clipboard text is not clean UTF-8");
}

// A focused field of another application, counting in code points, that may take a write as asked,
// ignore it, put it elsewhere, cut it short, or stop answering.
class ScriptedField : public TextField {
public:
    // The order of the draws matters: the text comes first because its length bounds the
    // positions. Caret and selection may lie up to two places outside the text on either side, and
    // the selection may be empty or run backwards, so writeAtCaret meets positions it cannot use.
    explicit ScriptedField(FuzzedDataProvider& input) : input_(input) {
        editable_ = input.ConsumeIntegralInRange<int>(0, 7) != 0;
        text_ = decodeUtf8(input.ConsumeRandomLengthString(512));
        const int length = static_cast<int>(text_.size());
        caret_ = input.ConsumeIntegralInRange<int>(-2, length + 2);
        if (input.ConsumeBool()) {
            selection_ = std::pair{input.ConsumeIntegralInRange<int>(-2, length + 2), input.ConsumeIntegralInRange<int>(-2, length + 2)};
        }
    }

    bool editable() override { return editable_; }
    std::optional<std::string> text() override {
        if (behaviour() == 0) return std::nullopt;
        return encodeUtf8(text_);
    }
    int caret() override { return caret_; }
    std::optional<std::pair<int, int>> selection() override { return selection_; }
    std::optional<std::string> selectedText() override { return std::nullopt; }

    // Case 2 keeps half the code points, so five become two and one becomes none, yet the call
    // still returns true. A caller can't rely on the return value and has to look at the field.
    bool insertText(int offset, const std::string& text) override {
        std::u32string inserted = decodeUtf8(text);
        switch (behaviour()) {
        case 0: return true;  // says yes, does nothing
        case 1: offset = 0; break;
        case 2: inserted.resize(inserted.size() / 2); break;
        case 3: text_ = inserted; return true;
        default: break;
        }
        // The bounds are tested after the switch, on the offset really used. The sign goes first,
        // since a negative offset would turn into a huge unsigned one.
        if (offset < 0 || static_cast<std::size_t>(offset) > text_.size()) return false;
        text_.insert(static_cast<std::size_t>(offset), inserted);
        return true;
    }
    bool deleteText(int start, int end) override {
        switch (behaviour()) {
        case 0: return true;
        case 1: start = 0; break;
        // Deletes only the first half of the range: asked for 4 to 9, it removes 4 to 6 and still
        // reports success.
        case 2: end = start + (end - start) / 2; break;
        default: break;
        }
        if (start < 0 || end < start || static_cast<std::size_t>(end) > text_.size()) return false;
        text_.erase(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
        return true;
    }
    bool setCaret(int offset) override {
        // Any offset is stored, even one outside the text, and the selection is dropped as if the
        // user had moved the caret.
        caret_ = offset;
        selection_.reset();
        return true;
    }

    // Public so that the check can read the real contents. text() would draw from the input and
    // may refuse to answer.
    std::u32string text_;

private:
    // 0 to 3 misbehave; most calls behave.
    int behaviour() { return input_.ConsumeIntegralInRange<int>(0, 15); }

    // A reference to the caller's provider, which must outlive the field.
    FuzzedDataProvider& input_;
    bool editable_ = true;
    int caret_ = 0;
    std::optional<std::pair<int, int>> selection_;
};

void checkAccessibleWrite(FuzzedDataProvider& input) {
    const std::string text = input.ConsumeRandomLengthString(256);
    ScriptedField field(input);
    // Text, caret and selection are copied before the write, because the write changes them and
    // the expected result is built from the old state.
    const std::u32string before = field.text_;
    const int caret = field.caret();
    const auto selection = field.selection();
    const AccessibleWrite outcome = writeAtCaret(field, text);

    if (outcome == AccessibleWrite::Untouched && field.text_ != before) fail("Untouched, but the field changed");
    // Any other outcome makes no promise about the contents, so there is nothing left to compare.
    if (outcome != AccessibleWrite::Done) return;
    int start = caret, end = caret;
    // A selection that isn't empty is replaced by the text, whichever end comes first; otherwise
    // the text goes in at the caret. With "hello", selection 4 to 1 and text "X", start is 1 and
    // end is 4, and the field must hold "hXo".
    if (selection && selection->first != selection->second) {
        start = std::min(selection->first, selection->second);
        end = std::max(selection->first, selection->second);
    }
    // The written text is compared in its decoded form, as the field stores it. Were Done reported
    // for an end outside the old text, substr would throw and end the run as well.
    const std::u32string expected = before.substr(0, static_cast<std::size_t>(start)) + decodeUtf8(text) +
                                    before.substr(static_cast<std::size_t>(end));
    if (field.text_ != expected) fail("Done, but the field does not hold the text at the caret");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    // The provider takes this number from the end of the data, so the bytes at the front stay in
    // place for the strings. Empty data picks case 0 with an empty string.
    switch (input.ConsumeIntegralInRange<int>(0, 2)) {
    case 0: checkConversions(input.ConsumeRemainingBytesAsString()); break;
    case 1: checkClipboardText(input); break;
    case 2: checkAccessibleWrite(input); break;
    }
    return 0;
}
