#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QString>
#include <variant>

namespace parlex::backend {

// `ai:transcribe`: a recorded WAV file.
struct TranscribeCall {
    QByteArray audio;  // decoded from base64
    QString language;  // empty when the app sent none
};

// `ai:complete`: a chat-style conversation.
struct CompleteCall {
    QJsonArray messages;  // objects with exactly `role` ("system" or "user") and `content`
    double temperature = 0;
};

using ActionCall = std::variant<TranscribeCall, CompleteCall>;

// Reads the body of an action call as the app's client sends it:
// {"path": "ai:transcribe", "format": "convex_encoded_json", "args": [{...}]}. Checks the format,
// the action and the exact shape of its arguments; a failure is the message for the caller.
std::variant<ActionCall, QString> parseActionCall(const QByteArray& body);

QString actionName(const ActionCall& call);

// The answer bodies of the action protocol.
QByteArray successAnswer(const QString& text);
QByteArray errorAnswer(const QString& message);

}  // namespace parlex::backend
