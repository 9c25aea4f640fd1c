#pragma once

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

#include "backend/action_call.h"
#include "backend/openai_protocol.h"
#include "backend/settings.h"

class QNetworkReply;

namespace parlex::backend {

using OutcomeHandler = std::function<void(const Outcome&)>;

// One call to the service. It ends once: with the answer, a transport failure, its deadline or an
// answer over the size limit; or silently when cancelled. It deletes itself when it has ended.
class UpstreamCall : public QObject {
    Q_OBJECT
public:
    UpstreamCall(QNetworkReply* reply, bool transcription, const Settings& settings, OutcomeHandler done);

    // Stops the call without reporting it (the app has gone away).
    void cancel();

private:
    void onReadyRead();
    void onFinished();
    void end(const Outcome& outcome);

    QPointer<QNetworkReply> reply_;
    bool transcription_;
    QString baseUrl_;
    QString apiKey_;
    double timeoutSeconds_;
    OutcomeHandler done_;
    QTimer deadline_;
    bool ended_ = false;
};

// Forwards the app's action calls to the OpenAI-compatible service the given settings name.
class UpstreamClient : public QObject {
    Q_OBJECT
public:
    explicit UpstreamClient(QObject* parent = nullptr);

    // Start `POST {base}/audio/transcriptions` or `POST {base}/chat/completions`; `done` runs later
    // on the event loop with the outcome, its failure text free of secrets.
    UpstreamCall* transcribe(const TranscribeCall& call, const Settings& settings, OutcomeHandler done);
    UpstreamCall* complete(const CompleteCall& call, const Settings& settings, OutcomeHandler done);

private:
    static QNetworkRequest requestTo(const Settings& settings, const char* path);

    QNetworkAccessManager network_;
};

}  // namespace parlex::backend
