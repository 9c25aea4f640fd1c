#pragma once

#include <QAbstractHttpServer>
#include <QByteArray>
#include <optional>
#include <variant>

#include "backend/http_rules.h"
#include "backend/request_size_guard.h"
#include "backend/settings.h"
#include "backend/upstream_client.h"

class QTcpSocket;

namespace parlex::backend {

// The app's action endpoint, POST /api/action, answering `ai:transcribe` and `ai:complete` by
// forwarding them to the OpenAI-compatible service.
class ActionServer : public QAbstractHttpServer {
    Q_OBJECT
public:
    // `unusableReason`, when set, answers every call at once (a setting that cannot work).
    ActionServer(const Settings& settings, QByteArray appOrigin, std::optional<QString> unusableReason,
                 QObject* parent = nullptr);

    // Listens on the configured address; the port it listens on, or why it cannot.
    std::variant<quint16, QString> start(const ListenAddress& address);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    void runAction(const QHttpServerRequest& request, QTcpSocket* socket, const HeaderList& cors);

    QByteArray appOrigin_;
    std::optional<QString> unusableReason_;
    UpstreamClient upstream_;
};

}  // namespace parlex::backend
