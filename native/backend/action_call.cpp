/*
 * Turns the body of an action request into one of three typed calls and builds the JSON bodies
 * that go back. parseActionCall checks the envelope (format, argument record, path) and hands the
 * record to the function for its path, which checks the fields before it builds the call. A
 * refusal travels as the QString alternative of the variant, so a caller must test which
 * alternative it holds before using it. The answer builders share one envelope: a status, a value
 * or an error message, and an empty logLines list.
 */
#include "backend/action_call.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <cmath>

namespace parlex::backend {

namespace {

// Compared as exact, case-sensitive text: "Audio/WAV" or a type with parameters after a semicolon
// is refused.
const QSet<QString> kWavTypes{QStringLiteral("audio/wav"), QStringLiteral("audio/wave"), QStringLiteral("audio/x-wav")};

// Gives the message for the first key that is not allowed, or an empty string when there is none.
// It does not notice missing keys; those are left to the checks in the callers.
QString unexpectedField(const QString& action, const QJsonObject& object, const QStringList& allowed) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        // Both values go into one arg() call, so a "%1" inside the client's key is not taken for a
        // placeholder.
        if (!allowed.contains(it.key())) return QStringLiteral("%1 got an unexpected argument \"%2\".").arg(action, it.key());
    }
    return {};
}

std::variant<ActionCall, QString> transcribeCall(const QJsonObject& args) {
    const QString action = QStringLiteral("ai:transcribe");
    if (QString extra = unexpectedField(action, args, {"audio", "mimeType", "language"}); !extra.isEmpty()) return extra;
    const QJsonValue audio = args.value(QLatin1String("audio"));
    const QJsonValue mimeType = args.value(QLatin1String("mimeType"));
    const QJsonValue language = args.value(QLatin1String("language"));
    // A field that is absent reads as Undefined, for which isString() is false, so one test covers
    // missing, mistyped and empty audio.
    if (!audio.isString() || audio.toString().isEmpty()) return QStringLiteral("ai:transcribe needs the recording as base64 text in \"audio\".");
    if (!mimeType.isString()) return QStringLiteral("ai:transcribe needs the recording's type in \"mimeType\".");
    if (!kWavTypes.contains(mimeType.toString())) {
        return QStringLiteral("ai:transcribe accepts WAV recordings only, not \"%1\".").arg(mimeType.toString().left(60));
    }
    // "en", "pt-BR" and "zh-Hans" match; "english" does not, since at most three letters may come
    // before the hyphen.
    static const QRegularExpression languageCode(QStringLiteral("^[A-Za-z]{2,3}(-[A-Za-z0-9]{2,8})?$"));
    // The language may be left out, but null or an empty string is refused.
    if (!language.isUndefined() && (!language.isString() || !languageCode.match(language.toString()).hasMatch())) {
        return QStringLiteral("ai:transcribe got a language that is not a language code.");
    }
    // Without the abort option Qt skips characters outside the alphabet and would hand on altered
    // audio. Characters beyond Latin-1 become "?" first, which is not base64 either, so they fail
    // as well.
    const auto decoded = QByteArray::fromBase64Encoding(audio.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty()) return QStringLiteral("The recording is not valid base64 text.");
    return TranscribeCall{decoded.decoded, language.toString()};
}

std::variant<ActionCall, QString> completeCall(const QJsonObject& args) {
    const QString action = QStringLiteral("ai:complete");
    if (QString extra = unexpectedField(action, args, {"messages", "temperature"}); !extra.isEmpty()) return extra;
    const QJsonValue messages = args.value(QLatin1String("messages"));
    const QJsonValue temperature = args.value(QLatin1String("temperature"));
    if (!messages.isArray() || messages.toArray().isEmpty()) return QStringLiteral("ai:complete needs at least one message.");
    for (const QJsonValue& message : messages.toArray()) {
        // A message that is not an object gives an empty one here, and isObject() below refuses
        // it.
        const QJsonObject object = message.toObject();
        const QString role = object.value(QLatin1String("role")).toString();
        // Exactly two members, with both role and content checked, leaves no room for a third: a
        // user message that also has a "name" has size 3 and is refused.
        const bool shaped = message.isObject() && object.size() == 2 && object.value(QLatin1String("content")).isString() &&
                            (role == QLatin1String("system") || role == QLatin1String("user"));
        if (!shaped) return QStringLiteral("ai:complete got a message that is not a system or user message with a text content.");
    }
    // The temperature is required, but its range is not checked here.
    if (!temperature.isDouble() || !std::isfinite(temperature.toDouble())) {
        return QStringLiteral("ai:complete needs a number in \"temperature\".");
    }
    return CompleteCall{messages.toArray(), temperature.toDouble()};
}

std::variant<ActionCall, QString> statusCall(const QJsonObject& args) {
    const QString action = QStringLiteral("ai:status");
    if (QString extra = unexpectedField(action, args, {"check"}); !extra.isEmpty()) return extra;
    const QJsonValue check = args.value(QLatin1String("check"));
    if (!check.isUndefined() && !check.isBool()) return QStringLiteral("ai:status needs true or false in \"check\".");
    // An absent "check" is Undefined, which toBool() reads as false.
    return StatusCall{check.toBool()};
}

}  // namespace

std::variant<ActionCall, QString> parseActionCall(const QByteArray& body) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return QStringLiteral("The request is not a JSON object.");
    const QJsonObject call = document.object();
    const QJsonValue format = call.value(QLatin1String("format"));
    // A format that is missing or not a string reads as empty text and ends in the same refusal.
    if (format.toString() != QLatin1String("convex_encoded_json")) {
        return QStringLiteral("The request's format is not convex_encoded_json.");
    }
    const QJsonValue argList = call.value(QLatin1String("args"));
    QJsonValue args = argList;
    // The record may come bare or as the only item of a list: {...} and [{...}] are equal, [] and
    // a list of two are refused, and [5] fails the record test below.
    if (argList.isArray()) {
        if (argList.toArray().size() != 1) return QStringLiteral("The request must carry exactly one argument record.");
        args = argList.toArray().first();
    }
    if (!args.isObject()) return QStringLiteral("The request's arguments are not a record.");
    const QString path = call.value(QLatin1String("path")).toString();
    if (path == QLatin1String("ai:transcribe")) return transcribeCall(args.toObject());
    if (path == QLatin1String("ai:complete")) return completeCall(args.toObject());
    if (path == QLatin1String("ai:status")) return statusCall(args.toObject());
    return QStringLiteral("Unknown action \"%1\": this server offers ai:transcribe, ai:complete and ai:status.").arg(path.left(80));
}

QString actionName(const ActionCall& call) {
    if (std::holds_alternative<TranscribeCall>(call)) return QStringLiteral("ai:transcribe");
    if (std::holds_alternative<CompleteCall>(call)) return QStringLiteral("ai:complete");
    // StatusCall is what remains after the two tests; a new alternative in ActionCall needs its
    // own test above this line.
    return QStringLiteral("ai:status");
}

QByteArray successAnswer(const QJsonObject& value) {
    const QJsonObject answer{{"status", "success"}, {"value", value}, {"logLines", QJsonArray{}}};
    return QJsonDocument(answer).toJson(QJsonDocument::Compact);
}

QByteArray successAnswer(const QString& text) {
    return successAnswer(QJsonObject{{"text", text}});
}

QByteArray errorAnswer(const QString& message, const QJsonObject& data) {
    QJsonObject answer{{"status", "error"}, {"errorMessage", message}, {"logLines", QJsonArray{}}};
    // Left out when there is no data, so the answer never carries an empty errorData.
    if (!data.isEmpty()) answer.insert(QLatin1String("errorData"), data);
    return QJsonDocument(answer).toJson(QJsonDocument::Compact);
}

}  // namespace parlex::backend
