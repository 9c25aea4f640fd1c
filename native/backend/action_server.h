#pragma once

#include <QAbstractHttpServer>
#include <QByteArray>
#include <optional>
#include <variant>

#include "backend/http_rules.h"
#include "backend/request_size_guard.h"
#include "backend/settings.h"
#include "backend/settings_source.h"
#include "backend/upstream_client.h"

class QTcpSocket;

namespace parlex::backend {

// The app's action endpoint, POST /api/action: `ai:transcribe` and `ai:complete` are forwarded to
// the OpenAI-compatible service, `ai:status` says how the server is set up.
class ActionServer : public QAbstractHttpServer {
    Q_OBJECT
public:
    ActionServer(SettingsSource& settings, QByteArray appOrigin, QObject* parent = nullptr);

    // Listens on the configured address; the port it listens on, or why it cannot.
    std::variant<quint16, QString> start(const ListenAddress& address);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    void runAction(const QHttpServerRequest& request, QTcpSocket* socket, const HeaderList& cors);
    void answerStatus(const StatusCall& call, const SettingsState& state, QTcpSocket* socket, const HeaderList& cors);
    // Starts the call to the service; `done` gets its outcome once it has been counted as the last call.
    UpstreamCall* callService(const ActionCall& call, const Settings& settings, OutcomeHandler done);
    // The settings as the file holds them now; a change starts a new record of calls.
    const SettingsState& currentSettings();

    SettingsSource& settings_;
    QByteArray appOrigin_;
    UpstreamClient upstream_;
    std::optional<bool> lastCallSucceeded_;
    quint64 settingsGeneration_ = 0;
};

}  // namespace parlex::backend
