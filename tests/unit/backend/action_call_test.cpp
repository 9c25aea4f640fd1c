/*
 * Checks how a JSON request becomes a typed action call or an error message, and how answers are
 * turned back into JSON. Requests are built as text and handed to parseActionCall, whose result
 * holds either an ActionCall or a QString with the problem; an ActionCall in turn holds one of the
 * transcribe, complete or status calls. The accepting tests unwrap both layers and look at the
 * fields, while the refusing test compares exact messages, so a changed wording breaks it. Answers
 * are parsed again before they are compared, which leaves key order and spacing free.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include "backend/action_call.h"

using namespace parlex::backend;

namespace {

// The pieces are pasted in as raw JSON without escaping. args must therefore be complete JSON, and
// format brings its own quotes, which lets a case pass null as well as a string.
QByteArray body(const char* path, const char* args, const char* format = "\"convex_encoded_json\"") {
    return QByteArray("{\"path\":\"") + path + "\",\"format\":" + format + ",\"args\":" + args + "}";
}

// Gives the refusal message, or an empty string when the call was accepted. A case that expects a
// message thus fails if its request gets through.
QString problem(const QByteArray& text) {
    const auto parsed = parseActionCall(text);
    return std::holds_alternative<QString>(parsed) ? std::get<QString>(parsed) : QString();
}

}  // namespace

TEST(ActionCall, TranscribeDecodesTheRecording) {
    const QByteArray text = body("ai:transcribe", R"([{"audio":"UklGRgAB","mimeType":"audio/wav","language":"fr"}])");
    const auto parsed = parseActionCall(text);
    // ASSERT ends the test here if parsing failed, with the parser's message in the output; the
    // std::get calls below would throw on the wrong alternative.
    ASSERT_TRUE(std::holds_alternative<ActionCall>(parsed)) << problem(text).toStdString();
    const auto& call = std::get<TranscribeCall>(std::get<ActionCall>(parsed));
    // The length is given because the recording contains a zero byte, at which a plain C string
    // would end. UklGRgAB decodes to the six bytes R, I, F, F, 0 and 1.
    EXPECT_EQ(call.audio, QByteArray("RIFF\x00\x01", 6));
    EXPECT_EQ(call.language, "fr");
    EXPECT_EQ(actionName(std::get<ActionCall>(parsed)), "ai:transcribe");

    // The language is optional: left out, it arrives as an empty string and not as an error.
    const auto withoutLanguage = parseActionCall(body("ai:transcribe", R"([{"audio":"UklGRg==","mimeType":"audio/wav"}])"));
    EXPECT_EQ(std::get<TranscribeCall>(std::get<ActionCall>(withoutLanguage)).language, "");
}

// Messages stay JSON values in the order they were sent, so the second one can still be read by
// its keys.
TEST(ActionCall, CompleteKeepsTheConversation) {
    const auto parsed = parseActionCall(
        body("ai:complete", R"([{"messages":[{"role":"system","content":"Polish."},{"role":"user","content":"hi"}],"temperature":0.4}])"));
    ASSERT_TRUE(std::holds_alternative<ActionCall>(parsed));
    const auto& call = std::get<CompleteCall>(std::get<ActionCall>(parsed));
    EXPECT_EQ(call.messages.size(), 2);
    EXPECT_EQ(call.messages[1].toObject().value("content").toString(), "hi");
    EXPECT_DOUBLE_EQ(call.temperature, 0.4);
    EXPECT_EQ(actionName(std::get<ActionCall>(parsed)), "ai:complete");
}

TEST(ActionCall, StatusAsksForACheckOnlyWhenTold) {
    // Only an explicit true asks for a check; a missing key means false. The last row passes the
    // record itself instead of a list holding it, and that form is accepted too.
    for (const auto& [args, check] : std::vector<std::pair<const char*, bool>>{
             {"[{}]", false}, {R"([{"check":false}])", false}, {R"([{"check":true}])", true}, {"{}", false}}) {
        const auto parsed = parseActionCall(body("ai:status", args));
        ASSERT_TRUE(std::holds_alternative<ActionCall>(parsed)) << args;
        EXPECT_EQ(std::get<StatusCall>(std::get<ActionCall>(parsed)).check, check) << args;
        EXPECT_EQ(actionName(std::get<ActionCall>(parsed)), "ai:status");
    }
}

TEST(ActionCall, BadCallsAreRefusedWithAClearMessage) {
    // Valid messages for the temperature and extra argument cases, so that what follows them is
    // the only thing wrong with the request.
    const char* okMessages = R"([{"role":"user","content":"x"}])";
    struct Case {
        QByteArray text;
        const char* message;
    };
    // Most rows have a single defect, but some also fix the order of the checks. A wrong format is
    // reported although the empty record has no messages either, and two records are refused for
    // their count before their contents matter. Missing and mistyped values share one message: no
    // temperature, "0.4" as text and a $float object all count as no number. An argument that
    // isn't known is refused by name, not ignored.
    const std::vector<Case> cases{
        {"", "The request is not a JSON object."},
        {R"({"path":"ai:complete","format":"convex_encoded_json","args":[{"messages":[{"role":"us)", "The request is not a JSON object."},
        {"[1,2]", "The request is not a JSON object."},
        {body("ai:complete", "[{}]", "\"json\""), "The request's format is not convex_encoded_json."},
        {body("ai:complete", "[{}]", "null"), "The request's format is not convex_encoded_json."},
        {body("ai:complete", "[{},{}]"), "The request must carry exactly one argument record."},
        {body("ai:complete", "[]"), "The request must carry exactly one argument record."},
        {body("ai:complete", "\"text\""), "The request's arguments are not a record."},
        {body("ai:delete", "[{}]"), "Unknown action \"ai:delete\": this server offers ai:transcribe, ai:complete and ai:status."},
        {body("ai:status", R"([{"check":"yes"}])"), "ai:status needs true or false in \"check\"."},
        {body("ai:status", R"([{"check":true,"key":"x"}])"), "ai:status got an unexpected argument \"key\"."},
        {body("ai:transcribe", R"([{"mimeType":"audio/wav"}])"), "ai:transcribe needs the recording as base64 text in \"audio\"."},
        {body("ai:transcribe", R"([{"audio":"","mimeType":"audio/wav"}])"), "ai:transcribe needs the recording as base64 text in \"audio\"."},
        {body("ai:transcribe", R"([{"audio":"UklG*Rg==","mimeType":"audio/wav"}])"), "The recording is not valid base64 text."},
        {body("ai:transcribe", R"([{"audio":"UklGRg=="}])"), "ai:transcribe needs the recording's type in \"mimeType\"."},
        {body("ai:transcribe", R"([{"audio":"UklGRg==","mimeType":"audio/webm"}])"), "ai:transcribe accepts WAV recordings only, not \"audio/webm\"."},
        {body("ai:transcribe", R"([{"audio":"UklGRg==","mimeType":"audio/wav","language":"fr; rm -rf"}])"),
         "ai:transcribe got a language that is not a language code."},
        {body("ai:transcribe", R"([{"audio":"UklGRg==","mimeType":"audio/wav","language":7}])"),
         "ai:transcribe got a language that is not a language code."},
        {body("ai:transcribe", R"([{"audio":"UklGRg==","mimeType":"audio/wav","model":"big"}])"),
         "ai:transcribe got an unexpected argument \"model\"."},
        {body("ai:complete", R"([{"messages":[],"temperature":0.4}])"), "ai:complete needs at least one message."},
        {body("ai:complete", R"([{"messages":"hi","temperature":0.4}])"), "ai:complete needs at least one message."},
        {body("ai:complete", R"([{"messages":[{"role":"assistant","content":"x"}],"temperature":0.4}])"),
         "ai:complete got a message that is not a system or user message with a text content."},
        {body("ai:complete", R"([{"messages":[{"role":"user","content":3}],"temperature":0.4}])"),
         "ai:complete got a message that is not a system or user message with a text content."},
        {body("ai:complete", R"([{"messages":[{"role":"user","content":"x","name":"n"}],"temperature":0.4}])"),
         "ai:complete got a message that is not a system or user message with a text content."},
        {body("ai:complete", QByteArray("[{\"messages\":") + okMessages + "}]"), "ai:complete needs a number in \"temperature\"."},
        {body("ai:complete", QByteArray("[{\"messages\":") + okMessages + R"(,"temperature":"0.4"}])"),
         "ai:complete needs a number in \"temperature\"."},
        {body("ai:complete", QByteArray("[{\"messages\":") + okMessages + R"(,"temperature":{"$float":"AAAAAAAA+H8="}}])"),
         "ai:complete needs a number in \"temperature\"."},
        {body("ai:complete", QByteArray("[{\"messages\":") + okMessages + R"(,"temperature":0.4,"model":"big"}])"),
         "ai:complete got an unexpected argument \"model\"."},
    };
    // EXPECT lets the loop go on after a mismatch, so one run shows every failing row, each with
    // its request text.
    for (const Case& c : cases) EXPECT_EQ(problem(c.text), QLatin1String(c.message)) << c.text.toStdString();
}

TEST(ActionCall, AnswersFollowTheActionProtocol) {
    // The quotes inside the text show that the answer is escaped properly: unescaped, they would
    // break the JSON and the parsed object would be empty.
    const QJsonObject success = QJsonDocument::fromJson(successAnswer("Hello \"world\"")).object();
    EXPECT_EQ(success.value("status").toString(), "success");
    EXPECT_EQ(success.value("value").toObject().value("text").toString(), "Hello \"world\"");
    const QJsonObject failure = QJsonDocument::fromJson(errorAnswer("It broke.")).object();
    EXPECT_EQ(failure.value("status").toString(), "error");
    EXPECT_EQ(failure.value("errorMessage").toString(), "It broke.");
    // Without extra data the key is left out altogether, not sent as null or as an empty object.
    EXPECT_FALSE(failure.contains("errorData"));

    const QJsonObject told = QJsonDocument::fromJson(errorAnswer("No key.", QJsonObject{{"code", "notConfigured"}})).object();
    EXPECT_EQ(told.value("errorData").toObject().value("code").toString(), "notConfigured");
    // An object given to successAnswer becomes the value itself, whereas a string is wrapped in a
    // record under "text", as the first answer shows.
    const QJsonObject value = QJsonDocument::fromJson(successAnswer(QJsonObject{{"configured", false}})).object();
    EXPECT_EQ(value.value("value").toObject(), (QJsonObject{{"configured", false}}));
}
