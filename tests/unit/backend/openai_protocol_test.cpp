#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "backend/http_rules.h"
#include "backend/openai_protocol.h"

using namespace parlex::backend;

TEST(OpenAiProtocol, ChatRequestCarriesModelMessagesAndTemperature) {
    const QJsonArray messages{QJsonObject{{"role", "system"}, {"content", "Polish."}}, QJsonObject{{"role", "user"}, {"content", "hi"}}};
    const QJsonObject body = QJsonDocument::fromJson(chatRequestBody(CompleteCall{messages, 0.2}, "llama")).object();
    EXPECT_EQ(body, (QJsonObject{{"model", "llama"}, {"messages", messages}, {"temperature", 0.2}}));
}

TEST(OpenAiProtocol, AnswersAndTheirFailures) {
    struct Case {
        bool transcription;
        UpstreamReply reply;
        bool ok;
        QString text;
    };
    const QByteArray longText(500, 'e');
    const std::vector<Case> cases{
        {true, {200, "OK", R"({"text":"hello world","language":"en"})"}, true, "hello world"},
        {true, {200, "OK", R"({"text":""})"}, true, ""},
        {true, {200, "OK", R"({"segments":[]})"}, false, "The AI service answered without a transcript."},
        {false, {200, "OK", R"({"choices":[{"message":{"role":"assistant","content":"Hi."}},{"message":{"content":"no"}}]})"}, true, "Hi."},
        {false, {200, "OK", R"({"choices":[]})"}, false, "The AI service answered without a message."},
        {false, {200, "OK", R"({"choices":[{"message":{"content":null}}]})"}, false, "The AI service answered without a message."},
        {false, {200, "OK", "<html>busy</html>"}, false, "The AI service sent an answer that is not JSON."},
        {true, {200, "OK", R"({"text": "cut)"}, false, "The AI service sent an answer that is not JSON."},
        {false, {401, "Unauthorized", R"({"error":{"message":"Incorrect API key provided.","type":"invalid_request_error"}})"}, false,
         "The AI service answered HTTP 401 Unauthorized: Incorrect API key provided."},
        {false, {429, "Too Many Requests", R"({"error":"Rate limit reached"})"}, false,
         "The AI service answered HTTP 429 Too Many Requests: Rate limit reached"},
        {true, {400, "", R"({"detail":"Unsupported file"})"}, false, "The AI service answered HTTP 400: Unsupported file"},
        {true, {500, "Internal Server Error", "upstream\n  exploded"}, false,
         "The AI service answered HTTP 500 Internal Server Error: upstream exploded"},
        {true, {502, "Bad Gateway", "<html><body>nginx</body></html>"}, false, "The AI service answered HTTP 502 Bad Gateway."},
        {false, {503, "Service Unavailable", "{}"}, false, "The AI service answered HTTP 503 Service Unavailable."},
        {false, {307, "Temporary Redirect", ""}, false, "The AI service answered HTTP 307 Temporary Redirect."},
        {false, {500, "Internal Server Error", longText}, false,
         "The AI service answered HTTP 500 Internal Server Error: " + QString(300, 'e') + QChar(0x2026)},
    };
    for (const Case& c : cases) {
        const Outcome outcome = c.transcription ? transcriptionOutcome(c.reply) : completionOutcome(c.reply);
        EXPECT_EQ(outcome.ok, c.ok) << c.reply.body.toStdString();
        EXPECT_EQ(outcome.text, c.text) << c.reply.body.toStdString();
    }
}

TEST(OpenAiProtocol, FailuresSayTheirKindForTheApp) {
    struct Case {
        UpstreamReply reply;
        Problem problem;
        const char* name;
    };
    const std::vector<Case> cases{
        {{401, "Unauthorized", "{}"}, Problem::Unauthorized, "unauthorized"},
        {{403, "Forbidden", "{}"}, Problem::Unauthorized, "unauthorized"},
        {{404, "Not Found", R"({"error":{"message":"The model does not exist"}})"}, Problem::NotFound, "notFound"},
        {{429, "Too Many Requests", "{}"}, Problem::RateLimited, "rateLimited"},
        {{400, "Bad Request", "{}"}, Problem::ServiceFailed, "serviceFailed"},
        {{502, "Bad Gateway", "<html></html>"}, Problem::ServiceFailed, "serviceFailed"},
        {{200, "OK", "<html>busy</html>"}, Problem::Unreadable, "unreadable"},
        {{200, "OK", R"({"choices":[]})"}, Problem::Unreadable, "unreadable"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = completionOutcome(c.reply);
        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(outcome.problem, c.problem) << c.reply.httpStatus;
        EXPECT_EQ(problemName(outcome.problem), QLatin1String(c.name));
        EXPECT_EQ(outcome.httpStatus, c.reply.httpStatus >= 300 ? c.reply.httpStatus : 0);
    }
    EXPECT_EQ(completionOutcome({200, "OK", R"({"choices":[{"message":{"content":"OK"}}]})"}).problem, Problem::None);

    const std::vector<std::pair<TransportFailure, Problem>> transport{
        {TransportFailure::TimedOut, Problem::TimedOut},     {TransportFailure::Refused, Problem::Unreachable},
        {TransportFailure::HostNotFound, Problem::Unreachable}, {TransportFailure::InsecureConnection, Problem::Unreachable},
        {TransportFailure::Other, Problem::Unreachable},     {TransportFailure::TooLarge, Problem::Unreadable},
    };
    for (const auto& [failure, problem] : transport) {
        const Outcome outcome = transportOutcome(failure, "http://127.0.0.1:9/v1", 3);
        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(outcome.problem, problem);
        EXPECT_EQ(outcome.text, transportFailureMessage(failure, "http://127.0.0.1:9/v1", 3));
    }
}

TEST(OpenAiProtocol, TransportFailuresNameTheServiceWithoutCredentials) {
    const QString base = "https://user:secret@llm.example:8443/v1";
    EXPECT_EQ(transportFailureMessage(TransportFailure::TimedOut, base, 2.5),
              "The AI service at https://llm.example:8443/v1 did not answer within 2.5 seconds.");
    EXPECT_EQ(transportFailureMessage(TransportFailure::Refused, "http://127.0.0.1:9/v1", 110),
              "Could not reach the AI service at http://127.0.0.1:9/v1 (connection refused).");
    EXPECT_EQ(transportFailureMessage(TransportFailure::HostNotFound, "http://nowhere.invalid/v1", 110),
              "Could not reach the AI service at http://nowhere.invalid/v1 (unknown host).");
    EXPECT_EQ(transportFailureMessage(TransportFailure::InsecureConnection, base, 110),
              "Could not reach the AI service at https://llm.example:8443/v1 (its secure connection could not be verified).");
    EXPECT_EQ(transportFailureMessage(TransportFailure::TooLarge, base, 110), "The AI service sent an answer that is too large.");
    EXPECT_EQ(transportFailureMessage(TransportFailure::Other, base, 110), "Could not reach the AI service at https://llm.example:8443/v1.");
}

TEST(OpenAiProtocol, SecretsAreRemoved) {
    EXPECT_EQ(withoutSecrets("Incorrect API key provided: my-local-key-1.", "my-local-key-1"),
              "Incorrect API key provided: [redacted].");
    EXPECT_EQ(withoutSecrets("header was Authorization: Bearer abc.DEF-123 then", ""),
              "header was Authorization: Bearer [redacted] then");
    EXPECT_EQ(withoutSecrets("Incorrect API key provided: sk-proj-AbC***************xyZ9.", ""),
              "Incorrect API key provided: [redacted].");
    EXPECT_EQ(withoutSecrets("task-force and sk-short stay", ""), "task-force and sk-short stay");
    // Short stand-in keys of services on this machine are removed as words, not inside words.
    EXPECT_EQ(withoutSecrets("Incorrect API key provided: k. Check the key.", "k"), "Incorrect API key provided: [redacted]. Check the key.");
    EXPECT_EQ(withoutSecrets("none given, key none", "none"), "[redacted] given, key [redacted]");
    EXPECT_EQ(withoutSecrets("a.b+c() in a.b+c()x", "a.b+c()"), "[redacted] in a.b+c()x");
    EXPECT_EQ(withoutSecrets("at https://me:hunter2@llm.example/v1 and http://tok@h:80/", ""),
              "at https://llm.example/v1 and http://h:80/");
}

TEST(OpenAiProtocol, AFailureReachesTheAppWithoutTheKeyAndAnAnswerAsItCame) {
    struct Case {
        const char* key;
        Outcome outcome;
        QString shown;
    };
    const std::vector<Case> cases{
        {"sk-live-9f8e7d6c5b4a",
         {false, "The AI service answered HTTP 401 Unauthorized: Incorrect API key provided: sk-live-9f8e7d6c5b4a.",
          Problem::Unauthorized, 401},
         "The AI service answered HTTP 401 Unauthorized: Incorrect API key provided: [redacted]."},
        {"local-key-1234", {false, "The AI service answered HTTP 400: key local-key-1234 has no access to the model"},
         "The AI service answered HTTP 400: key [redacted] has no access to the model"},
        // The model's text may hold anything, the key or a word that looks like one included.
        {"sk-live-9f8e7d6c5b4a", {true, "Your key sk-live-9f8e7d6c5b4a is set; use Bearer tokens."},
         "Your key sk-live-9f8e7d6c5b4a is set; use Bearer tokens."},
        {"none", {true, "none of them"}, "none of them"},
    };
    for (const Case& c : cases) {
        const Outcome shown = shownOutcome(c.outcome, c.key);
        EXPECT_EQ(shown.ok, c.outcome.ok) << c.outcome.text.toStdString();
        EXPECT_EQ(shown.text.toStdString(), c.shown.toStdString());
        // The kind of a failure stays, for the connection check.
        EXPECT_EQ(shown.problem, c.outcome.problem);
        EXPECT_EQ(shown.httpStatus, c.outcome.httpStatus);
    }
}

TEST(HttpRules, RoutesByPathMethodAndOrigin) {
    const QByteArray app = "parlex://app";
    EXPECT_EQ(routeFor("POST", "/api/action", app, app), Route::Action);
    EXPECT_EQ(routeFor("POST", "/api/action", "", app), Route::Action);
    EXPECT_EQ(routeFor("OPTIONS", "/api/action", "https://evil.example", app), Route::Preflight);
    EXPECT_EQ(routeFor("POST", "/api/action", "https://evil.example", app), Route::ForeignOrigin);
    EXPECT_EQ(routeFor("POST", "/api/action", "null", app), Route::ForeignOrigin);
    EXPECT_EQ(routeFor("GET", "/api/action", app, app), Route::MethodNotAllowed);
    for (const char* path : {"/", "/api/query", "/api/action/", "/API/ACTION", "/api/actions"}) {
        EXPECT_EQ(routeFor("POST", QLatin1String(path), app, app), Route::NotFound) << path;
    }
}

TEST(HttpRules, CrossOriginGrantsGoToTheAppOnly) {
    const QByteArray app = "parlex://app";
    EXPECT_EQ(corsHeaders(app, app, false, false), (HeaderList{{"Access-Control-Allow-Origin", app}, {"Vary", "Origin"}}));
    EXPECT_EQ(corsHeaders("https://evil.example", app, true, true), (HeaderList{{"Vary", "Origin"}}));
    EXPECT_EQ(corsHeaders("", app, false, false), (HeaderList{{"Vary", "Origin"}}));
    const HeaderList preflight = corsHeaders(app, app, true, true);
    EXPECT_TRUE(preflight.contains({"Access-Control-Allow-Methods", "POST, OPTIONS"}));
    EXPECT_TRUE(preflight.contains({"Access-Control-Allow-Headers", "Content-Type, Convex-Client"}));
    EXPECT_TRUE(preflight.contains({"Access-Control-Allow-Private-Network", "true"}));
    EXPECT_FALSE(corsHeaders(app, app, true, false).contains({"Access-Control-Allow-Private-Network", "true"}));
}

TEST(HttpRules, ResponsesCarryTheirLength) {
    EXPECT_EQ(httpResponse(560, {{"Content-Type", "application/json"}}, "{}"),
              "HTTP/1.1 560 Function Failed\r\nContent-Type: application/json\r\nContent-Length: 2\r\n\r\n{}");
    EXPECT_EQ(httpResponse(204, {{"Vary", "Origin"}}, {}), "HTTP/1.1 204 No Content\r\nVary: Origin\r\n\r\n");
}
