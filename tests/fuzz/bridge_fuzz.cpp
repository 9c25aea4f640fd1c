// Calls from a page as the bridge receives them: a command name and its arguments as JSON text.
// Input: the name, a newline, the arguments' text. Every call must answer one well-formed envelope,
// and a handler must only ever be reached with the arguments its table row promises.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "bridge/command_bridge.h"
#include "bridge/command_table.h"

namespace {

using namespace parlex::bridge;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "bridge fuzz: %s\n", what);
    std::abort();
}

bool isStringOrNull(const QJsonValue& value) { return value.isString() || value.isNull(); }

bool hasPromisedType(const QJsonValue& value, ArgType type) {
    switch (type) {
    case ArgType::String: return value.isString();
    case ArgType::Boolean: return value.isBool();
    case ArgType::Number: return value.isDouble();
    case ArgType::DictationHudState: {
        if (!value.isObject()) return false;
        const QJsonObject state = value.toObject();
        return state.size() == 4 && state.value("active").isBool() && state.value("level").isDouble() &&
               isStringOrNull(state.value("stage")) && isStringOrNull(state.value("error"));
    }
    }
    return false;
}

// What a handler may rely on: every required argument present, nothing but table arguments, each of
// its type.
void checkHandlerArguments(const CommandSpec& spec, const CheckedArgs& args) {
    qsizetype known = 0;
    for (const ArgSpec& arg : spec.args) {
        const QJsonValue value = args.value(QLatin1String(arg.name));
        if (value.isUndefined()) {
            if (arg.required) fail("a handler ran without a required argument");
            continue;
        }
        ++known;
        if (!hasPromisedType(value, arg.type)) fail("a handler got an argument of another type");
    }
    if (known != args.size()) fail("a handler got an argument its table row does not name");
}

// Every command has a handler that checks its arguments, except one, which stands for a command whose
// handler is not registered yet.
constexpr std::string_view kWithoutHandler = "present_presence_bar";

const CommandBridge& bridge() {
    static const CommandBridge instance = [] {
        CommandBridge made;
        for (const CommandSpec& spec : commandTable()) {
            if (spec.name == kWithoutHandler) continue;
            made.handle(spec.name, [&spec](const CheckedArgs& args) {
                checkHandlerArguments(spec, args);
                return Outcome::result(QJsonDocument(args).toJson(QJsonDocument::Compact));
            });
        }
        return made;
    }();
    return instance;
}

void checkEnvelope(const QByteArray& answer) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(answer, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) fail("the answer is not a JSON object");
    const QJsonObject envelope = document.object();
    if (envelope.size() != 1) fail("the answer has other members than one of ok and error");
    if (envelope.contains("error") && !envelope.value("error").isString()) fail("the error is not a text");
    if (!envelope.contains("error") && !envelope.contains("ok")) fail("the answer holds neither ok nor error");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qsizetype newline = input.indexOf('\n');
    const QString name = QString::fromUtf8(newline < 0 ? input : input.left(newline));
    const QByteArray args = newline < 0 ? QByteArray() : input.mid(newline + 1);
    checkEnvelope(bridge().call(name, args));
    return 0;
}
