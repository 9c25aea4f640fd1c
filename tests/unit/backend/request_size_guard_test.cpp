// The request-size limit of parlex-backend's connections, over a loopback connection: a body that
// keeps arriving past the limit is answered 413 and its connection closed; requests under the limit
// pass untouched, each counted from its own start.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTimer>
#include <vector>

#include "backend/http_rules.h"
#include "backend/request_size_guard.h"

using namespace parlex::backend;

namespace {

constexpr qint64 kMiB = 1024 * 1024;
const QByteArray kApp = "parlex://app";

void ensureApplication() {
    static int argc = 1;
    static char name[] = "parlex_backend_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
}

// One request as the client sends it: the length its header announces and how much of the body
// goes out before the client stops waiting for an answer.
struct Request {
    qint64 announced;
    qint64 sent;
};

struct Exchange {
    QByteArray reply;
    qint64 bodySent = 0;      // body bytes the client wrote
    qint64 read = 0;          // bytes the server's reader took in before any refusal
    bool clientGaveUp = false;  // every planned byte went out and no answer came: the client closed
    bool closedByServer = false;
    bool timedOut = false;
};

// Sends `requests` one after the other over one connection to a guarded server, a mebibyte at a
// time, and stops sending at the first byte of an answer. The server's reader stands in for the
// HTTP server's: it reads whatever has arrived each time, and tells the guard when a whole request
// has been read. Returns once the server has read everything, or once the connection has closed.
Exchange exchange(const std::vector<Request>& requests) {
    ensureApplication();
    GuardedTcpServer server(kApp);
    EXPECT_TRUE(server.listen(QHostAddress::LocalHost, 0));

    std::vector<QByteArray> headers;
    qint64 planned = 0;
    for (const Request& request : requests) {
        headers.push_back("POST /api/action HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\nContent-Length: " +
                          QByteArray::number(request.announced) + "\r\n\r\n");
        planned += headers.back().size() + request.sent;
    }

    Exchange result;
    QEventLoop loop;
    QObject::connect(&server, &QTcpServer::newConnection, &loop, [&] {
        QTcpSocket* connection = server.nextPendingConnection();
        auto* guard = connection->findChild<RequestSizeGuard*>();
        ASSERT_NE(guard, nullptr);
        QObject::connect(connection, &QTcpSocket::readyRead, &loop, [&, connection, guard] {
            const qint64 before = result.read;
            result.read += connection->readAll().size();
            qint64 end = 0;
            for (std::size_t i = 0; i < requests.size(); ++i) {
                end += headers[i].size() + requests[i].sent;
                if (before < end && end <= result.read) guard->requestComplete();
            }
            if (result.read == planned) loop.quit();
        });
    });

    QTcpSocket client;
    std::size_t current = 0;
    qint64 sentOfCurrent = -1;  // -1: the header of the current request is still to go
    const QByteArray chunk(kMiB, 'a');
    const auto pump = [&] {
        while (result.reply.isEmpty() && client.state() == QAbstractSocket::ConnectedState &&
               client.bytesToWrite() < 4 * kMiB) {
            if (current == requests.size()) {
                if (requests.back().sent < requests.back().announced) {
                    result.clientGaveUp = true;
                    client.disconnectFromHost();
                }
                return;
            }
            if (sentOfCurrent < 0) {
                client.write(headers[current]);
                sentOfCurrent = 0;
                continue;
            }
            const qint64 piece = std::min<qint64>(kMiB, requests[current].sent - sentOfCurrent);
            client.write(chunk.constData(), piece);
            sentOfCurrent += piece;
            result.bodySent += piece;
            if (sentOfCurrent == requests[current].sent) {
                ++current;
                sentOfCurrent = -1;
            }
        }
    };
    QObject::connect(&client, &QTcpSocket::connected, &loop, pump);
    QObject::connect(&client, &QTcpSocket::bytesWritten, &loop, pump);
    QObject::connect(&client, &QTcpSocket::readyRead, &loop, [&] { result.reply += client.readAll(); });
    QObject::connect(&client, &QTcpSocket::disconnected, &loop, [&] {
        result.reply += client.readAll();
        result.closedByServer = !result.clientGaveUp;
        loop.quit();
    });
    // Only against a hang: the exchange itself takes a second or two.
    QTimer::singleShot(std::chrono::minutes(2), &loop, [&] {
        result.timedOut = true;
        loop.quit();
    });
    client.connectToHost(QHostAddress::LocalHost, server.serverPort());
    loop.exec();
    client.disconnect();  // what the client's end does from here on is no part of the exchange
    return result;
}

}  // namespace

TEST(RequestSizeGuard, ABodyArrivingInManyChunksPastTheLimitIsRefusedAndItsConnectionClosed) {
    // Ten gigabytes announced; the client would give up after twice the limit.
    const Exchange result = exchange({{10'000'000'000LL, 2 * kRequestLimitBytes}});

    ASSERT_FALSE(result.timedOut);
    EXPECT_FALSE(result.clientGaveUp) << "no answer after " << result.bodySent << " bytes";
    EXPECT_TRUE(result.closedByServer);
    EXPECT_LT(result.bodySent, kRequestLimitBytes + 32 * kMiB) << "the answer came late";

    const qsizetype split = result.reply.indexOf("\r\n\r\n");
    ASSERT_GT(split, 0) << result.reply.left(200).toStdString();
    const QByteArray head = result.reply.left(split + 2);
    EXPECT_TRUE(head.startsWith("HTTP/1.1 413 Payload Too Large\r\n")) << head.toStdString();
    EXPECT_TRUE(head.contains("\r\nConnection: close\r\n")) << head.toStdString();
    EXPECT_TRUE(head.contains("\r\nAccess-Control-Allow-Origin: parlex://app\r\n")) << head.toStdString();
    const QJsonObject body = QJsonDocument::fromJson(result.reply.mid(split + 4)).object();
    EXPECT_EQ(body.value("status"), "error");
    EXPECT_TRUE(body.value("errorMessage").toString().startsWith("The request is larger than 160 MB"))
        << body.value("errorMessage").toString().toStdString();
}

TEST(RequestSizeGuard, RequestsUnderTheLimitPassEachCountedFromItsOwnStart) {
    // Together well past the limit, each well under it.
    const qint64 body = kRequestLimitBytes * 5 / 8;
    const Exchange result = exchange({{body, body}, {body, body}});

    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.reply, QByteArray());
    EXPECT_FALSE(result.closedByServer);
    EXPECT_EQ(result.bodySent, 2 * body);
}
