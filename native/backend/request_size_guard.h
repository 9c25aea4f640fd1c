#pragma once

#include <QByteArray>
#include <QObject>
#include <QTcpServer>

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

}  // namespace parlex::backend
