// Calls from a page as the bridge receives them: a command name and its arguments as JSON text.
// Input: the name, a newline, the arguments' text. Every call must answer one well-formed envelope,
// and a handler must only ever be reached with the arguments its table row promises.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "bridge/command_bridge.h"
#include "bridge/command_table.h"

namespace {

using namespace parlex::bridge;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "bridge fuzz: %s\n", what);
    std::abort();
}

bool isPromisedValue(const QJsonValue& value, ArgType type) {
    switch (type) {
    case ArgType::String: return value.isString();
    case ArgType::Boolean: return value.isBool();
    case ArgType::Number: return value.isDouble();
    case ArgType::Json: return !value.isUndefined();
    case ArgType::Record: return value.isObject();
    }
    return false;
}

// A record as its table row describes it: every member it names and nothing else, each of its
// type or, when optional, null.
bool isPromisedRecord(const QJsonValue& value, const QString& record) {
    if (!value.isObject()) return false;
    const QJsonObject object = value.toObject();
    const std::vector<ArgSpec> members = recordMembers(record);
    if (static_cast<std::size_t>(object.size()) != members.size()) return false;
    for (const ArgSpec& member : members) {
        const QJsonValue given = object.value(member.name);
        if (!isPromisedValue(given, member.type) && (member.required || !given.isNull())) return false;
    }
    return true;
}

bool hasPromisedType(const QJsonValue& value, const ArgSpec& arg) {
    return arg.type == ArgType::Record ? isPromisedRecord(value, arg.record) : isPromisedValue(value, arg.type);
}

// What a handler may rely on: every required argument present, nothing but table arguments, each of
// its type.
void checkHandlerArguments(const CommandSpec& spec, const CheckedArgs& args) {
    qsizetype known = 0;
    for (const ArgSpec& arg : spec.args) {
        const QJsonValue value = args.value(arg.name);
        if (value.isUndefined()) {
            if (arg.required) fail("a handler ran without a required argument");
            continue;
        }
        ++known;
        if (!hasPromisedType(value, arg)) fail("a handler got an argument of another type");
    }
    if (known != args.size()) fail("a handler got an argument its table row does not name");
}

// Every command has a handler that checks its arguments, except one, which stands for a command whose
// handler is not registered yet.
const QString kWithoutHandler = QStringLiteral("present_presence_bar");

const CommandBridge& bridge() {
    static const CommandBridge instance = [] {
        CommandBridge made;
        for (const CommandSpec& spec : commandTable()) {
            if (spec.name == kWithoutHandler) continue;
            made.handle(spec.name.toLatin1().constData(), [&spec](const CheckedArgs& args) {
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
    if (envelope.contains("ok")) {
        if (envelope.size() != 1) fail("a result has other members than ok");
    } else if (envelope.size() != 2 || !envelope.value("error").isString() || !envelope.value("code").isString()) {
        fail("an error is not a text with a code");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qsizetype newline = input.indexOf('\n');
    const QString name = QString::fromUtf8(newline < 0 ? input : input.left(newline));
    const QByteArray args = newline < 0 ? QByteArray() : input.mid(newline + 1);
    bool answered = false;
    bridge().call(QStringLiteral("main"), name, args, [&](const QByteArray& answer) {
        if (answered) fail("a call was answered twice");
        answered = true;
        checkEnvelope(answer);
    });
    if (!answered) fail("a call was not answered");
    return 0;
}
