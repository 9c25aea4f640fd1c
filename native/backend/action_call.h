#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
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

// `ai:status`: how the backend is set up and how its last call to the service went; with `check`,
// after one small real call to the service.
struct StatusCall {
    bool check = false;
};

using ActionCall = std::variant<TranscribeCall, CompleteCall, StatusCall>;

// Reads the body of an action call as the app's client sends it:
// {"path": "ai:transcribe", "format": "convex_encoded_json", "args": [{...}]}. Checks the format,
// the action and the exact shape of its arguments; a failure is the message for the caller.
std::variant<ActionCall, QString> parseActionCall(const QByteArray& body);

QString actionName(const ActionCall& call);

// The answer bodies of the action protocol: a value, a text result `{"text": ...}`, or a failure
// with its message and, when given, the data the app reads to tell failures apart.
QByteArray successAnswer(const QJsonObject& value);
QByteArray successAnswer(const QString& text);
QByteArray errorAnswer(const QString& message, const QJsonObject& data = {});

}  // namespace parlex::backend
