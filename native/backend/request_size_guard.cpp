#include "backend/request_size_guard.h"

#include <QDebug>
#include <QTcpSocket>
#include <QTimer>
#include <chrono>

#include "backend/action_call.h"
#include "backend/http_rules.h"

namespace parlex::backend {

namespace {

// How long a refused connection may keep sending before it is closed.
constexpr std::chrono::seconds kLingerAfterRefusal{5};

}  // namespace

RequestSizeGuard::RequestSizeGuard(QTcpSocket* socket, QByteArray appOrigin)
    : QObject(socket), socket_(socket), appOrigin_(std::move(appOrigin)) {
    connect(socket, &QTcpSocket::readyRead, this, &RequestSizeGuard::onReadyRead);
}

void RequestSizeGuard::onReadyRead() {
    // The HTTP parser reads everything that has arrived each time, so what is available now is new.
    received_ += socket_->bytesAvailable();
    if (received_ > kRequestLimitBytes) refuse();
}

void RequestSizeGuard::refuse() {
    qWarning().noquote() << "refused a request larger than" << kRequestLimitBytes / (1024 * 1024) << "MiB";
    // The parser stops here and lets go of what it kept; what still arrives is read and dropped
    // until the client, told to close, does so.
    disconnect(socket_, &QTcpSocket::readyRead, nullptr, nullptr);
    if (socket_->isTransactionStarted()) socket_->commitTransaction();
    connect(socket_, &QTcpSocket::readyRead, socket_, [socket = socket_] { socket->skip(socket->bytesAvailable()); });
    socket_->skip(socket_->bytesAvailable());
    const QString message = QStringLiteral("The request is larger than %1 MB: a recording of more than an hour cannot be sent.")
                                .arg(kRequestLimitBytes / (1024 * 1024));
    HeaderList headers{{"Content-Type", "application/json"}};
    headers += corsHeaders(appOrigin_, appOrigin_, false, false);
    headers += HeaderList{{"Connection", "close"}};
    socket_->write(httpResponse(413, headers, errorAnswer(message)));
    QTimer::singleShot(kLingerAfterRefusal, socket_, [socket = socket_] { socket->disconnectFromHost(); });
}

void GuardedTcpServer::incomingConnection(qintptr descriptor) {
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    new RequestSizeGuard(socket, appOrigin_);
    addPendingConnection(socket);
}

}  // namespace parlex::backend
