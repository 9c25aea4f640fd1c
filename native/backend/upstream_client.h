#pragma once

#include <QNetworkAccessManager>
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

// Forwards the app's action calls to the OpenAI-compatible service.
class UpstreamClient : public QObject {
    Q_OBJECT
public:
    UpstreamClient(Settings settings, QObject* parent = nullptr);

    // Starts `POST {base}/audio/transcriptions` or `POST {base}/chat/completions`; `done` runs
    // later on the event loop with the outcome, its failure text free of secrets.
    UpstreamCall* start(const ActionCall& call, OutcomeHandler done);

private:
    Settings settings_;
    QNetworkAccessManager network_;
};

}  // namespace parlex::backend
