/*
 * Turns one page call into one handler run and one JSON answer. `call` looks the name up in the
 * command table, parses and checks the arguments, adds the caller's label and runs the stored
 * handler, directly or through the applications thread. The three ways to register a handler wrap
 * it into one stored shape, so dispatch has a single path. Failures found on the way leave through
 * the same envelope as results.
 */
#include "bridge/command_bridge.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

namespace parlex::bridge {

namespace {

// The caller's window label travels with the checked arguments under a name no table argument has.
const QString kCallerKey = QStringLiteral("$caller");

// Hands `outcome` to `reply` on the GUI thread.
void replyOnGuiThread(const CommandBridge::Reply& reply, const Outcome& outcome) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        reply(outcome);
        return;
    }
    // The lambda copies both values, because the references may have ended by the time the event
    // loop runs it.
    QMetaObject::invokeMethod(app, [reply, outcome] { reply(outcome); }, Qt::QueuedConnection);
}

}  // namespace

void CommandBridge::handle(const char* name, Handler handler) {
    // `insert` replaces an earlier entry of the same name, so the last registration wins.
    handlers_.insert(QLatin1String(name), [handler = std::move(handler)](const CheckedArgs& args, Reply reply) {
        CheckedArgs own = args;
        own.remove(kCallerKey);
        reply(handler(own));
    });
}

void CommandBridge::handle(const char* name, CallerHandler handler) {
    handlers_.insert(QLatin1String(name), [handler = std::move(handler)](const CheckedArgs& args, Reply reply) {
        CheckedArgs own = args;
        const QString caller = own.take(kCallerKey).toString();
        reply(handler(caller, own));
    });
}

void CommandBridge::handleLater(const char* name, LaterHandler handler) {
    handlers_.insert(QLatin1String(name), [handler = std::move(handler)](const CheckedArgs& args, Reply reply) {
        CheckedArgs own = args;
        own.remove(kCallerKey);
        // The handler now holds the reply and may use it after this returns; nothing here answers
        // in its place.
        handler(own, std::move(reply));
    });
}

void CommandBridge::call(const QString& caller, const QString& name, const QByteArray& argsJson, Answer answer) const {
    const Reply reply = [answer = std::move(answer)](const Outcome& outcome) { answer(answerEnvelope(outcome)); };
    const CommandSpec* spec = findCommand(name);
    if (!spec) return reply(Outcome::failure(unknownCommandError(name), QStringLiteral("unknown_call")));

    // Blank text counts as an empty object and leaves `parseError` at NoError. An array such as
    // `[1]` parses without error, so it is the `isObject` test that refuses it.
    QJsonParseError parseError{};
    const QJsonDocument document =
        argsJson.trimmed().isEmpty() ? QJsonDocument(QJsonObject()) : QJsonDocument::fromJson(argsJson, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        return reply(Outcome::failure(
            QStringLiteral("invalid arguments for command `%1`: expected a JSON object").arg(name),
            QStringLiteral("invalid_arguments")));
    }
    auto checked = checkArguments(*spec, document.object());
    if (auto* error = std::get_if<QString>(&checked)) {
        return reply(Outcome::failure(*error, QStringLiteral("invalid_arguments")));
    }
    const auto handler = handlers_.constFind(name);
    if (handler == handlers_.constEnd()) {
        return reply(Outcome::failure(QStringLiteral("command `%1` is not available yet").arg(name)));
    }
    CheckedArgs args = std::get<CheckedArgs>(std::move(checked));
    // Added after the check, since `checkArguments` copies only the arguments its row names and
    // would drop the label.
    args.insert(kCallerKey, caller);
    if (spec->touchesApplications && applications_) {
        applications_->post([run = *handler, args, reply] {
            run(args, [reply](const Outcome& outcome) { replyOnGuiThread(reply, outcome); });
        });
        return;
    }
    (*handler)(args, reply);
}

QStringList CommandBridge::unhandled() const {
    QStringList names;
    for (const CommandSpec& spec : commandTable()) {
        if (!handlers_.contains(spec.name)) names << spec.name;
    }
    return names;
}

QByteArray answerEnvelope(const Outcome& outcome) {
    // `resultJson` goes in as it stands, so it must already be valid JSON: `true` gives
    // `{"ok":true}`.
    if (outcome.ok) return "{\"ok\":" + outcome.resultJson + "}";
    return "{\"error\":" + jsonString(outcome.error) + ",\"code\":" + jsonString(outcome.code) + "}";
}

QByteArray jsonText(const QJsonValue& value) {
    if (value.isUndefined()) return "null";
    // A one-element array is the shortest document QJsonDocument will write; strip its brackets.
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    // For the text hi the array is `["hi"]`, 6 bytes, and `mid(1, 4)` keeps `"hi"` with its
    // quotes.
    return array.mid(1, array.size() - 2);
}

QByteArray jsonString(const QString& text) {
    return jsonText(text);
}

}  // namespace parlex::bridge
