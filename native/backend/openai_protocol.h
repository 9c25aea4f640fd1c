#pragma once

#include <QByteArray>
#include <QString>

#include "backend/action_call.h"

namespace parlex::backend {

// The largest answer read from the service; a longer one is refused rather than held in memory.
inline constexpr qint64 kAnswerLimitBytes = 4 * 1024 * 1024;

// What came back from one call to the service.
struct UpstreamReply {
    int httpStatus = 0;
    QByteArray reasonPhrase;
    QByteArray body;
};

// Why no answer came back.
enum class TransportFailure { TimedOut, Refused, HostNotFound, InsecureConnection, TooLarge, Other };

// What kind of failure a call ended in, for the app to say in the user's language.
enum class Problem {
    None,
    Unauthorized,   // HTTP 401 or 403: the key is wrong or lacks access
    NotFound,       // HTTP 404: a wrong address or model
    RateLimited,    // HTTP 429
    ServiceFailed,  // any other HTTP failure
    Unreachable,    // no connection, unknown host, an unverified secure connection
    TimedOut,
    Unreadable,     // an answer that is not JSON, too large, or without its result
};

// A finished call: the text for the app, or the message of its failure and its kind (with the
// HTTP status when the service answered one).
struct Outcome {
    bool ok = false;
    QString text;
    Problem problem = Problem::None;
    int httpStatus = 0;
};

// The problem's name in the `ai:status` answer ("unauthorized", "timedOut" …).
QString problemName(Problem problem);

// The JSON body of `POST {base}/chat/completions`.
QByteArray chatRequestBody(const CompleteCall& call, const QString& model);

// Reads `{"text": ...}` from a transcription answer.
Outcome transcriptionOutcome(const UpstreamReply& reply);

// Reads the first choice's message content from a chat completion answer.
Outcome completionOutcome(const UpstreamReply& reply);

QString transportFailureMessage(TransportFailure failure, const QString& baseUrl, double timeoutSeconds);

// The failed outcome of a call that got no answer.
Outcome transportOutcome(TransportFailure failure, const QString& baseUrl, double timeoutSeconds);

// The service's address as shown in messages: no credentials, no query.
QString shownAddress(const QString& baseUrl);

// Removes the API key, bearer tokens, secret-key shaped words and the credentials of addresses
// (user:password@) from a text.
QString withoutSecrets(const QString& text, const QString& apiKey);

// The outcome as the app and the log receive it: a failure's text without secrets (a service may
// repeat the key in its error), an answer exactly as the service gave it.
Outcome shownOutcome(const Outcome& outcome, const QString& apiKey);

}  // namespace parlex::backend
