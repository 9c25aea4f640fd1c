#include "bridge/command_bridge.h"

#include <QJsonDocument>
#include <QJsonArray>
#include <QJsonObject>

namespace parlex::bridge {

void CommandBridge::handle(const char* name, Handler handler) {
    handlers_.insert(QLatin1String(name), std::move(handler));
}

Outcome CommandBridge::run(const QString& name, const QByteArray& argsJson) const {
    const CommandSpec* spec = findCommand(name);
    if (!spec) return Outcome::failure(unknownCommandError(name));

    QJsonParseError parseError{};
    const QJsonDocument document =
        argsJson.trimmed().isEmpty() ? QJsonDocument(QJsonObject()) : QJsonDocument::fromJson(argsJson, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        return Outcome::failure(
            QStringLiteral("invalid arguments for command `%1`: expected a JSON object").arg(name));
    }

    auto checked = checkArguments(*spec, document.object());
    if (auto* error = std::get_if<QString>(&checked)) return Outcome::failure(*error);

    const auto handler = handlers_.constFind(name);
    if (handler == handlers_.constEnd()) {
        return Outcome::failure(QStringLiteral("command `%1` is not available yet").arg(name));
    }
    return (*handler)(std::get<CheckedArgs>(checked));
}

QByteArray CommandBridge::call(const QString& name, const QByteArray& argsJson) const {
    return answerEnvelope(run(name, argsJson));
}

QByteArray answerEnvelope(const Outcome& outcome) {
    if (outcome.ok) return "{\"ok\":" + outcome.resultJson + "}";
    return "{\"error\":" + jsonString(outcome.error) + "}";
}

QByteArray jsonString(const QString& text) {
    // A one-element array is the shortest document QJsonDocument will write; strip its brackets.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

}  // namespace parlex::bridge
