#pragma once

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QTcpServer>
#include <optional>
#include <variant>

#include "backend/http_rules.h"
#include "backend/settings.h"
#include "backend/upstream_client.h"

class QTcpSocket;

namespace parlex::backend {

// Counts what a connection sends towards the request being read, and refuses the request once
// it passes the size limit, before the HTTP parser has held all of it in memory.
class RequestSizeGuard : public QObject {
    Q_OBJECT
public:
    RequestSizeGuard(QTcpSocket* socket, QByteArray appOrigin);

    // A whole request has been read: the next one starts from zero.
    void requestComplete() { received_ = 0; }

private:
    void onReadyRead();
    void refuse();

    QTcpSocket* socket_;
    QByteArray appOrigin_;
    qint64 received_ = 0;
};

// Hands every accepted connection a size guard before the HTTP server reads from it.
class GuardedTcpServer : public QTcpServer {
    Q_OBJECT
public:
    GuardedTcpServer(QByteArray appOrigin, QObject* parent = nullptr)
        : QTcpServer(parent), appOrigin_(std::move(appOrigin)) {}

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    QByteArray appOrigin_;
};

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
