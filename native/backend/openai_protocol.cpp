/*
 * Builds the chat request for an OpenAI-compatible service and turns the ways a call can end into
 * an Outcome. A reply goes through answerObject, which yields a JSON object or a failure, and
 * transcriptionOutcome or completionOutcome then takes the text out of it. A call that failed in
 * transport goes through transportOutcome instead. Failure text can quote the service, so
 * shownOutcome removes keys and credentials from it. The functions keep no changing state and can
 * be called in any order.
 */
#include "backend/openai_protocol.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrl>
#include <variant>

namespace parlex::backend {

namespace {

// Counted after whitespace is collapsed; the ellipsis comes on top, so a cut text has 301
// characters.
constexpr qsizetype kErrorTextLimit = 300;
constexpr qsizetype kShortKeyLength = 8;

// The service's own explanation of a failure: the usual JSON error shapes, else a plain text body.
QString upstreamExplanation(const QByteArray& body) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error == QJsonParseError::NoError && document.isObject()) {
        const QJsonObject object = document.object();
        const QJsonValue nested = object.value(QLatin1String("error"));
        // The nested forms come first: {"error": "text"}, then {"error": {"message": "text"}}. If
        // "error" is neither, toObject() gives an empty object and the search goes on to the top
        // level.
        if (nested.isString()) return nested.toString();
        if (nested.toObject().value(QLatin1String("message")).isString()) {
            return nested.toObject().value(QLatin1String("message")).toString();
        }
        for (const char* name : {"message", "detail"}) {
            if (object.value(QLatin1String(name)).isString()) return object.value(QLatin1String(name)).toString();
        }
        // JSON in an unknown shape gives no explanation, so the message shows the HTTP status
        // alone and not raw JSON.
        return {};
    }
    const QString text = QString::fromUtf8(body).trimmed();
    // A body that starts with "<" is taken for a markup page, which would not read well inside a
    // message.
    return text.startsWith(QLatin1Char('<')) ? QString() : text;
}

QString shortened(const QString& text) {
    QString flat = text.simplified();
    if (flat.size() > kErrorTextLimit) flat = flat.left(kErrorTextLimit) + QChar(0x2026);
    return flat;
}

// The defaults fit a reply that arrived but could not be used; HTTP errors pass their own problem
// and status.
Outcome failure(const QString& message, Problem problem = Problem::Unreadable, int httpStatus = 0) {
    return Outcome{false, message, problem, httpStatus};
}

// Codes without a case of their own, such as 400 or 500, all count as ServiceFailed.
Problem httpProblem(int status) {
    switch (status) {
    case 401:
    case 403: return Problem::Unauthorized;
    case 404: return Problem::NotFound;
    case 429: return Problem::RateLimited;
    default: return Problem::ServiceFailed;
    }
}

// The answer as a JSON object, or the failure to report: an HTTP error or a body that is not JSON.
std::variant<QJsonObject, Outcome> answerObject(const UpstreamReply& reply) {
    // The status is tested before the body is parsed as an answer, so a redirect fails too. For
    // example, 429 with the phrase "Too Many Requests" and the message "Slow down" becomes "The AI
    // service answered HTTP 429 Too Many Requests: Slow down", marked RateLimited.
    if (reply.httpStatus < 200 || reply.httpStatus > 299) {
        QString status = QStringLiteral("HTTP %1").arg(reply.httpStatus);
        if (!reply.reasonPhrase.isEmpty()) status += QLatin1Char(' ') + QString::fromUtf8(reply.reasonPhrase);
        const QString explanation = shortened(upstreamExplanation(reply.body));
        return failure(explanation.isEmpty() ? QStringLiteral("The AI service answered %1.").arg(status)
                                             : QStringLiteral("The AI service answered %1: %2").arg(status, explanation),
                       httpProblem(reply.httpStatus), reply.httpStatus);
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(reply.body, &error);
    // An empty body fails to parse, and a top-level array is refused because the callers look
    // fields up by name.
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return failure(QStringLiteral("The AI service sent an answer that is not JSON."));
    }
    return document.object();
}

}  // namespace

QByteArray chatRequestBody(const CompleteCall& call, const QString& model) {
    const QJsonObject body{{"model", model}, {"messages", call.messages}, {"temperature", call.temperature}};
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

Outcome transcriptionOutcome(const UpstreamReply& reply) {
    const auto answer = answerObject(reply);
    // Past this line the variant holds the object, so the std::get below cannot throw.
    if (const auto* outcome = std::get_if<Outcome>(&answer)) return *outcome;
    const QJsonValue text = std::get<QJsonObject>(answer).value(QLatin1String("text"));
    // Only a missing or non-string text fails; an empty transcript is a success.
    if (!text.isString()) return failure(QStringLiteral("The AI service answered without a transcript."));
    return Outcome{true, text.toString()};
}

Outcome completionOutcome(const UpstreamReply& reply) {
    const auto answer = answerObject(reply);
    if (const auto* outcome = std::get_if<Outcome>(&answer)) return *outcome;
    // Each step gives an empty or Undefined value when its part is missing, so an answer without
    // choices, or with a null content, needs no test of its own and ends in the failure below.
    const QJsonValue content = std::get<QJsonObject>(answer)
                                   .value(QLatin1String("choices"))
                                   .toArray()
                                   .at(0)
                                   .toObject()
                                   .value(QLatin1String("message"))
                                   .toObject()
                                   .value(QLatin1String("content"));
    if (!content.isString()) return failure(QStringLiteral("The AI service answered without a message."));
    return Outcome{true, content.toString()};
}

QString transportFailureMessage(TransportFailure failure, const QString& baseUrl, double timeoutSeconds) {
    const QString address = shownAddress(baseUrl);
    switch (failure) {
    case TransportFailure::TimedOut:
        // The number prints without needless zeros: 30 as "30", 2.5 as "2.5".
        return QStringLiteral("The AI service at %1 did not answer within %2 seconds.").arg(address).arg(timeoutSeconds);
    case TransportFailure::Refused:
        return QStringLiteral("Could not reach the AI service at %1 (connection refused).").arg(address);
    case TransportFailure::HostNotFound:
        return QStringLiteral("Could not reach the AI service at %1 (unknown host).").arg(address);
    case TransportFailure::InsecureConnection:
        return QStringLiteral("Could not reach the AI service at %1 (its secure connection could not be verified).").arg(address);
    case TransportFailure::TooLarge:
        // The address is left out, because here the service was reached.
        return QStringLiteral("The AI service sent an answer that is too large.");
    case TransportFailure::Other:
        break;
    }
    return QStringLiteral("Could not reach the AI service at %1.").arg(address);
}

Outcome transportOutcome(TransportFailure failure, const QString& baseUrl, double timeoutSeconds) {
    // Refused connections, unknown hosts, unverified connections and other failures keep this
    // value. An oversized answer counts as Unreadable, since the service did reply. The HTTP
    // status stays 0 in all these cases.
    Problem problem = Problem::Unreachable;
    if (failure == TransportFailure::TimedOut) problem = Problem::TimedOut;
    if (failure == TransportFailure::TooLarge) problem = Problem::Unreadable;
    return Outcome{false, transportFailureMessage(failure, baseUrl, timeoutSeconds), problem, 0};
}

QString problemName(Problem problem) {
    switch (problem) {
    case Problem::None: return {};
    case Problem::Unauthorized: return QStringLiteral("unauthorized");
    case Problem::NotFound: return QStringLiteral("notFound");
    case Problem::RateLimited: return QStringLiteral("rateLimited");
    case Problem::ServiceFailed: return QStringLiteral("serviceFailed");
    case Problem::Unreachable: return QStringLiteral("unreachable");
    case Problem::TimedOut: return QStringLiteral("timedOut");
    case Problem::Unreadable: return QStringLiteral("unreadable");
    }
    return {};
}

// Drops the user name, password, query and fragment, which may hold secrets, and keeps scheme,
// host, port and path. A path of /v1/ is shown as /v1.
QString shownAddress(const QString& baseUrl) {
    QUrl url(baseUrl);
    url.setUserInfo({});
    url.setQuery(QString());
    url.setFragment(QString());
    return url.toString(QUrl::StripTrailingSlash);
}

QString withoutSecrets(const QString& text, const QString& apiKey) {
    QString out = text;
    // A real secret goes wherever it appears; a short stand-in key such as "none" only where it
    // stands as a word of its own, so that the rest of the text stays readable.
    if (apiKey.size() >= kShortKeyLength) {
        out.replace(apiKey, QLatin1String("[redacted]"));
    } else if (!apiKey.isEmpty()) {
        // The key is escaped so that its characters match literally. With the key "none", the word
        // is replaced in "key none" but not in "nonetheless".
        const QRegularExpression word(QStringLiteral("(?<![A-Za-z0-9_-])%1(?![A-Za-z0-9_-])").arg(QRegularExpression::escape(apiKey)));
        out.replace(word, QStringLiteral("[redacted]"));
    }
    static const QRegularExpression bearer(QStringLiteral("\\bBearer\\s+[A-Za-z0-9._~+/=-]+"),
                                           QRegularExpression::CaseInsensitiveOption);
    // Needs six characters after the prefix, and accepts asterisks so that partly masked keys are
    // caught too.
    static const QRegularExpression secretKey(QStringLiteral("\\bsk-[A-Za-z0-9_*-]{6,}"));
    static const QRegularExpression credentials(QStringLiteral("\\b([A-Za-z][A-Za-z0-9+.-]*://)[^/\\s\"@]*@"));
    // These run whatever the configured key is, so they also catch other keys that the service
    // quotes. A header already reduced to "Bearer [redacted]" does not match again, as "[" is not
    // in the pattern.
    out.replace(bearer, QStringLiteral("Bearer [redacted]"));
    out.replace(secretKey, QStringLiteral("[redacted]"));
    // The captured scheme is put back, so only the part up to the "@" disappears and the host
    // stays readable.
    out.replace(credentials, QStringLiteral("\\1"));
    return out;
}

Outcome shownOutcome(const Outcome& outcome, const QString& apiKey) {
    // A success carries the transcript or the model's answer, which must reach the user unchanged.
    if (outcome.ok) return outcome;
    Outcome shown = outcome;
    shown.text = withoutSecrets(outcome.text, apiKey);
    return shown;
}

}  // namespace parlex::backend
