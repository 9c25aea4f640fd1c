// Requests reaching parlex-backend. Input: a byte choosing the method, the path up to a newline, the
// origin up to a newline, then the body. The route and the cross-origin grant must follow the app's
// origin exactly, and an accepted call must have the exact shape its action needs.
#include <QJsonObject>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <variant>

#include "backend/action_call.h"
#include "backend/http_rules.h"

namespace {

using namespace parlex::backend;

const QByteArray kAppOrigin = "parlex://app";

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "backend call fuzz: %s\n", what);
    std::abort();
}

// Cuts the first line off rest and returns it without its newline: "/a\nb" gives "/a" and leaves
// "b". Without a newline the whole text is the line and rest becomes empty, so short inputs yield
// an empty origin and body.
QByteArray takeLine(QByteArray& rest) {
    const qsizetype newline = rest.indexOf('\n');
    const QByteArray line = newline < 0 ? rest : rest.left(newline);
    rest = newline < 0 ? QByteArray() : rest.mid(newline + 1);
    return line;
}

void checkRoute(const QByteArray& method, const QByteArray& path, const QByteArray& origin) {
    const Route route = routeFor(method, QString::fromUtf8(path), origin, kAppOrigin);
    const bool actionPath = path == kActionPath;
    // Being routed to the actions requires the path, POST, and an origin that is empty or the
    // app's. The converse below is demanded for the app's origin alone, so an empty origin may be
    // refused.
    if (route == Route::Action && !(actionPath && method == "POST" && (origin.isEmpty() || origin == kAppOrigin))) {
        fail("a call was routed to the actions that must not be");
    }
    if (actionPath && method == "POST" && origin == kAppOrigin && route != Route::Action) fail("the app's call was refused");
    for (bool preflight : {false, true}) {
        for (const auto& [name, value] : corsHeaders(origin, kAppOrigin, preflight, true)) {
            // The prefix covers the whole family of grant headers, for preflights and plain
            // answers alike.
            if (name.startsWith("Access-Control-Allow") && origin != kAppOrigin) fail("another origin was granted access");
            if (name == "Access-Control-Allow-Origin" && value != kAppOrigin) fail("the grant names another origin");
        }
    }
}

void checkCall(const QByteArray& body) {
    const auto parsed = parseActionCall(body);
    if (const auto* problem = std::get_if<QString>(&parsed)) {
        if (problem->isEmpty()) fail("a refusal without a message");
        return;
    }
    const ActionCall& call = std::get<ActionCall>(parsed);
    if (const auto* transcribe = std::get_if<TranscribeCall>(&call)) {
        if (transcribe->audio.isEmpty()) fail("a transcription without audio was accepted");
        return;
    }
    if (std::holds_alternative<StatusCall>(call)) return;
    // Throws if the variant holds yet another kind of call, which stops the run, so a new kind
    // needs its own branch above.
    const auto& complete = std::get<CompleteCall>(call);
    if (complete.messages.isEmpty() || !std::isfinite(complete.temperature)) fail("an unusable completion was accepted");
    for (const QJsonValue& message : complete.messages) {
        const QJsonObject object = message.toObject();
        const QString role = object.value("role").toString();
        // Two members, a string content and a known role together prove the exact shape: a missing
        // role reads as an empty string and fails.
        if (object.size() != 2 || !object.value("content").isString() || (role != "system" && role != "user")) {
            fail("a message of another shape was accepted");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte is read below, so an empty input has nothing to offer.
    if (size == 0) return 0;
    static const QByteArray kMethods[] = {"POST", "OPTIONS", "GET", "PUT", "DELETE", "HEAD", "PATCH", "OTHER"};
    // The remainder keeps the index within the table: byte 9 picks entry 1, OPTIONS.
    const QByteArray method = kMethods[data[0] % std::size(kMethods)];
    QByteArray rest(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    const QByteArray path = takeLine(rest);
    const QByteArray origin = takeLine(rest);
    checkRoute(method, path, origin);
    // The body is parsed whatever the route was, so inputs need no valid path to reach the parser.
    checkCall(rest);
    return 0;
}
