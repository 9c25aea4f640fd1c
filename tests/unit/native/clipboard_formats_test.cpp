/*
 * Checks the two directions between text and clipboard formats: `ClipboardContents::text` picks
 * and decodes the best text format present, and `textFormats` lists the formats under which a text
 * is offered. UTF-8 is preferred when reading and comes first when offering, with Latin-1 under
 * `STRING` as the lossy fallback.
 */
#include "os/clipboard_formats.h"

#include <gtest/gtest.h>

namespace parlex::os {
namespace {

struct TextCase {
    const char* name;
    ClipboardContents contents;
    std::optional<std::string> text;
};

class ClipboardText : public testing::TestWithParam<TextCase> {};

TEST_P(ClipboardText, ReadsTheBestTextFormat) {
    EXPECT_EQ(GetParam().contents.text(), GetParam().text);
}

// Absent text is `nullopt`, while an empty format is an empty string. The length 5 keeps the NUL
// inside the test data. Of the invalid bytes, `\xff` gives one replacement character and the
// encoded surrogate `\xed\xa0\x80` one for all three bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClipboardText,
    testing::Values(
        TextCase{"Absent", {}, std::nullopt},
        TextCase{"NoTextFormat", {true, {{"image/png", "png"}}}, std::nullopt},
        TextCase{"EmptyText", {true, {{"UTF8_STRING", ""}}}, ""},
        TextCase{"Utf8BeforeLatin1", {true, {{"STRING", "a?"}, {"UTF8_STRING", "aé"}}}, "aé"},
        TextCase{"Latin1Only", {true, {{"STRING", "caf\xe9"}}}, "café"},
        TextCase{"StopsAtNul", {true, {{"UTF8_STRING", std::string("ab\0cd", 5)}}}, "ab"},
        TextCase{"InvalidUtf8Replaced", {true, {{"UTF8_STRING", "a\xff\xed\xa0\x80z"}}}, "a\uFFFD\uFFFDz"}),
    [](const auto& info) { return std::string(info.param.name); });

// Latin-1 holds é as the single byte `\xe9` but has no 中, which becomes a question mark.
TEST(TextFormats, OfferUtf8UnderEveryNameAndLatin1AsString) {
    EXPECT_EQ(textFormats("né 中"), (std::vector<std::pair<std::string, std::string>>{
                                        {"UTF8_STRING", "né 中"},
                                        {"text/plain;charset=utf-8", "né 中"},
                                        {"TEXT", "né 中"},
                                        {"STRING", "n\xe9 ?"}}));
}

TEST(TextFormats, OfferUtf8AloneWithoutTheLatin1Copy) {
    EXPECT_EQ(textFormats("né 中", Latin1Copy::Omitted), (std::vector<std::pair<std::string, std::string>>{
                                                           {"UTF8_STRING", "né 中"},
                                                           {"text/plain;charset=utf-8", "né 中"},
                                                           {"TEXT", "né 中"}}));
}

}  // namespace
}  // namespace parlex::os
