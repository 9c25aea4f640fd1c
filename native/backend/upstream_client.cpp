/*
 * Sends transcription and chat calls over one network manager and reports each result through a
 * handler. Each request gets an UpstreamCall, which ends by the reply finishing, the deadline, an
 * oversized answer or a cancel, whichever comes first. All four go through end, which reports at
 * most once and then schedules the object's deletion.
 */
#include "backend/upstream_client.h"

#include <QHttpMultiPart>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <cmath>

namespace parlex::backend {

namespace {

QHttpPart formField(const QByteArray& name, const QByteArray& value) {
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader, QByteArray("form-data; name=\"" + name + "\""));
    part.setBody(value);
    return part;
}

// The returned form has no parent yet; the caller must give it one.
QHttpMultiPart* transcriptionForm(const TranscribeCall& call, const QString& model) {
    auto* form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart file;
    file.setHeader(QNetworkRequest::ContentDispositionHeader, QByteArray(R"(form-data; name="file"; filename="audio.wav")"));
    file.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("audio/wav"));
    file.setBody(call.audio);
    form->append(file);
    form->append(formField("model", model.toUtf8()));
    // An empty language is left out, not sent as an empty field.
    if (!call.language.isEmpty()) form->append(formField("language", call.language.toUtf8()));
    form->append(formField("response_format", "json"));
    return form;
}

TransportFailure transportFailure(QNetworkReply::NetworkError error) {
    switch (error) {
    case QNetworkReply::ConnectionRefusedError: return TransportFailure::Refused;
    case QNetworkReply::HostNotFoundError: return TransportFailure::HostNotFound;
    case QNetworkReply::SslHandshakeFailedError: return TransportFailure::InsecureConnection;
    case QNetworkReply::TimeoutError: return TransportFailure::TimedOut;
    default: return TransportFailure::Other;
    }
}

}  // namespace

// The network manager becomes the parent, so a call still running is destroyed with it.
UpstreamCall::UpstreamCall(QNetworkReply* reply, bool transcription, const Settings& settings, OutcomeHandler done)
    : QObject(reply->manager()),
      reply_(reply),
      transcription_(transcription),
      baseUrl_(settings.baseUrl),
      apiKey_(settings.apiKey),
      timeoutSeconds_(settings.timeoutSeconds),
      done_(std::move(done)) {
    connect(reply, &QNetworkReply::readyRead, this, &UpstreamCall::onReadyRead);
    connect(reply, &QNetworkReply::finished, this, &UpstreamCall::onFinished);
    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this, [this] {
        end(transportOutcome(TransportFailure::TimedOut, baseUrl_, timeoutSeconds_));
    });
    // One deadline for the whole call, not restarted when data arrives: 110 seconds become 110000
    // ms.
    deadline_.start(static_cast<int>(std::lround(timeoutSeconds_ * 1000)));
}

void UpstreamCall::cancel() {
    // Cleared first, so that end cleans up without reporting anything.
    done_ = nullptr;
    end(Outcome{});
}

void UpstreamCall::onReadyRead() {
    // Nothing is read before the reply finishes, so the available bytes are the whole body so far.
    if (reply_ && reply_->bytesAvailable() > kAnswerLimitBytes) {
        end(transportOutcome(TransportFailure::TooLarge, baseUrl_, timeoutSeconds_));
    }
}

void UpstreamCall::onFinished() {
    if (ended_ || !reply_) return;
    const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Without a status no HTTP answer came, and the network error decides. A 401 also sets an
    // error on the reply, but it has a status and goes on below with its body.
    if (!status.isValid()) {
        end(transportOutcome(transportFailure(reply_->error()), baseUrl_, timeoutSeconds_));
        return;
    }
    UpstreamReply answer;
    answer.httpStatus = status.toInt();
    answer.reasonPhrase = reply_->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray();
    answer.body = reply_->readAll();
    end(transcription_ ? transcriptionOutcome(answer) : completionOutcome(answer));
}

void UpstreamCall::end(const Outcome& outcome) {
    if (ended_) return;
    ended_ = true;
    deadline_.stop();
    if (reply_) {
        // abort emits finished at once, so the signals are cut first to keep it from calling back
        // into onFinished.
        reply_->disconnect(this);
        reply_->abort();
        // Deletion is deferred because this may be running inside one of the reply's own signals.
        reply_->deleteLater();
    }
    // The handler receives the outcome with secrets removed from a failure's text.
    if (done_) done_(shownOutcome(outcome, apiKey_));
    // A pointer to this call must not be used once it has ended.
    deleteLater();
}

UpstreamClient::UpstreamClient(QObject* parent) : QObject(parent) {
    // Redirects are not followed; a 3xx status is handled as the service's answer.
    network_.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

UpstreamCall* UpstreamClient::transcribe(const TranscribeCall& call, const Settings& settings, OutcomeHandler done) {
    QNetworkRequest request = requestTo(settings, "/audio/transcriptions");
    QHttpMultiPart* form = transcriptionForm(call, settings.transcribeModel);
    QNetworkReply* reply = network_.post(request, form);
    // The form must live until the upload is over, so the reply owns it and deletes it along with
    // itself.
    form->setParent(reply);
    return new UpstreamCall(reply, true, settings, std::move(done));
}

UpstreamCall* UpstreamClient::complete(const CompleteCall& call, const Settings& settings, OutcomeHandler done) {
    QNetworkRequest request = requestTo(settings, "/chat/completions");
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
    QNetworkReply* reply = network_.post(request, chatRequestBody(call, settings.chatModel));
    return new UpstreamCall(reply, false, settings, std::move(done));
}

QNetworkRequest UpstreamClient::requestTo(const Settings& settings, const char* path) {
    QNetworkRequest request(QUrl(settings.baseUrl + QLatin1String(path)));
    // Without a key the header is omitted entirely, as for local services that need none.
    if (!settings.apiKey.isEmpty()) request.setRawHeader("Authorization", "Bearer " + settings.apiKey.toUtf8());
    return request;
}

}  // namespace parlex::backend
