// Transfers of the feed and the download against a loopback HTTPS server whose certificate only the
// test trusts: sizes, redirects, slow or silent servers, broken transfers.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTimer>
#include <functional>

#include "update_test_support.h"
#include "updates/https_fetch.h"

using namespace parlex::updates;
using update_test::readAll;

namespace {

// What the test's certificate authority signed, made once per test process.
struct TestPki {
    // The directory and its files go when this object is destroyed; the members below hold parsed
    // copies, so they do not need the files after construction.
    QTemporaryDir dir;
    QList<QSslCertificate> authority;
    QSslCertificate certificate;
    QSslKey key;

    TestPki() {
        // The tool must finish before the reads below, because it puts ca.pem, server.pem and
        // server.key into the directory.
        update_test::runTool(QString(PARLEX_SOURCE_DIR) + "/tests/fixtures/updates/make-test-keys", {dir.path()}, dir.path());
        authority = QSslCertificate::fromData(readAll(dir.filePath("ca.pem")));
        certificate = QSslCertificate(readAll(dir.filePath("server.pem")));
        // QSslKey has to be told the algorithm: a key of another kind than RSA would load as a
        // null key.
        key = QSslKey(readAll(dir.filePath("server.key")), QSsl::Rsa);
    }
};

// The function-local static runs the key tool on the first call and keeps the result until the
// process ends, so the references handed out stay valid across tests.
const TestPki& pki() {
    static TestPki made;
    return made;
}

using Script = std::function<void(QSslSocket* socket, const QByteArray& request, quint16 port)>;

// Answers each request by the test's script once the request's head has arrived.
class ScriptedServer {
public:
    // The certificate and key are set before listening, so the first connection already finds
    // them. Listening without a port number lets the system choose a free one, which port() then
    // reports.
    explicit ScriptedServer(Script script) : script_(std::move(script)) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificate(pki().certificate);
        tls.setPrivateKey(pki().key);
        server_.setSslConfiguration(tls);
        QObject::connect(&server_, &QTcpServer::pendingConnectionAvailable, [this] {
            // One signal may stand for several waiting connections, so the loop takes them until
            // none is left.
            while (auto* socket = qobject_cast<QSslSocket*>(server_.nextPendingConnection())) {
                // Each connection collects its own request head. The shared pointer keeps the
                // buffer alive in the handler after this function returns, and the two requests of
                // a redirect cannot mix.
                auto head = std::make_shared<QByteArray>();
                QObject::connect(socket, &QSslSocket::readyRead, socket, [this, socket, head] {
                    // A head can arrive in pieces, such as "GET /feed HT" and then the rest. The
                    // script runs when the blank line completes it, and this check keeps later
                    // data from running it again.
                    if (head->contains("\r\n\r\n")) return;
                    head->append(socket->readAll());
                    if (head->contains("\r\n\r\n")) script_(socket, *head, port());
                });
            }
        });
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost));
    }

    quint16 port() const { return server_.serverPort(); }
    QUrl url(const QString& path) const { return QUrl(QString("https://127.0.0.1:%1%2").arg(port()).arg(path)); }

private:
    QSslServer server_;
    Script script_;
};

// Each header in the argument must end with its own CRLF, since the Connection line is appended
// directly. The socket stays open here; a script that wants the transfer to end must disconnect
// it.
void answer(QSslSocket* socket, const QByteArray& status, const QByteArray& headers, const QByteArray& body) {
    socket->write("HTTP/1.1 " + status + "\r\n" + headers + "Connection: close\r\n\r\n" + body);
}

// The body is captured by value because the script runs long after this call. disconnectFromHost
// still sends the bytes waiting in the socket before it closes.
Script serve(const QByteArray& body) {
    return [body](QSslSocket* socket, const QByteArray&, quint16) {
        answer(socket, "200 OK", "Content-Length: " + QByteArray::number(body.size()) + "\r\n", body);
        socket->disconnectFromHost();
    };
}

// An empty failure means success. The body is filled by the default sink of fetch, so it stays
// empty when a test passes its own sink.
struct Result {
    std::optional<QString> failure;
    QByteArray body;
};

constexpr FetchLimits kLimits{64 * 1024, 2000, 5000, 3};

// Turns the asynchronous transfer into a blocking call. Its event loop also drives the
// ScriptedServer of the test, which lives in the same thread, so client and server take turns
// inside loop.exec().
Result fetch(const QUrl& url, FetchLimits limits = kLimits, bool trustTestAuthority = true,
             HttpsFetch::Sink sink = nullptr) {
    update_test::ensureApplication();
    QNetworkAccessManager network;
    HttpsFetch transfer(network, FetchTrust{trustTestAuthority ? pki().authority : QList<QSslCertificate>{}});
    Result result;
    QEventLoop loop;
    bool finished = false;
    if (!sink) {
        // Returning nullopt accepts the piece; returning a text would end the transfer with that
        // text as its failure.
        sink = [&](QByteArrayView piece) -> std::optional<QString> {
            result.body.append(piece);
            return std::nullopt;
        };
    }
    transfer.start(url, limits, sink, [&](std::optional<QString> failure) {
        result.failure = failure;
        finished = true;
        loop.quit();
    });
    // A guard against a transfer that never reports, set well above the time limits used here.
    // With the loop as context, the timer cannot fire into a loop that is gone.
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    // The callback may run inside start(), as a refusal before any connection can. A quit() before
    // exec() has no effect, so without the flag the loop would wait for the guard timer.
    if (!finished) loop.exec();
    EXPECT_TRUE(finished) << "the transfer never ended";
    return result;
}

}  // namespace

TEST(HttpsFetch, ReceivesTheBodyAndFollowsARedirectThatStaysOnHttps) {
    const QByteArray body = QByteArray("{\"version\":\"0.2.0\"}");
    ScriptedServer server([body](QSslSocket* socket, const QByteArray& request, quint16 port) {
        // One server plays both ends of the redirect: /moved answers 302 to /feed on the same
        // port, and every other path gets the body. The trailing space makes the match cover the
        // whole path.
        if (request.startsWith("GET /moved ")) {
            answer(socket, "302 Found",
                   "Location: https://127.0.0.1:" + QByteArray::number(port) + "/feed\r\nContent-Length: 0\r\n", "");
        } else {
            answer(socket, "200 OK", "Content-Length: " + QByteArray::number(body.size()) + "\r\n", body);
        }
        socket->disconnectFromHost();
    });
    const Result result = fetch(server.url("/moved"));
    EXPECT_EQ(result.failure, std::nullopt);
    EXPECT_EQ(result.body, body);
}

TEST(HttpsFetch, RefusesWhatIsNotASoundHttpsTransfer) {
    struct Case {
        const char* what;
        Script script;
        QString path;
        QString expected;
        bool trustTestAuthority = true;
    };
    const std::vector<Case> cases = {
        {"a body announced larger than the limit (1 GiB)",
         [](QSslSocket* socket, const QByteArray&, quint16) {
             // Just 1024 bytes are sent and the connection stays open, so the failure has to come
             // from the announced length.
             answer(socket, "200 OK", "Content-Length: 1073741824\r\n", QByteArray(1024, 'x'));
         },
         "/huge", "the update file is too large"},
        {"a body that grows past the limit without announcing its length",
         [](QSslSocket* socket, const QByteArray&, quint16) {
             QByteArray chunked;
             // The chunk size is hexadecimal: 40 chunks of 0x1000 bytes make 163840 bytes, more
             // than the 65536 in kLimits, and no header tells the total in advance.
             for (int i = 0; i < 40; ++i) chunked += "1000\r\n" + QByteArray(0x1000, 'x') + "\r\n";
             answer(socket, "200 OK", "Transfer-Encoding: chunked\r\n", chunked + "0\r\n\r\n");
         },
         "/chunked", "the update file is too large"},
        {"a redirect to plain HTTP on another host",
         [](QSslSocket* socket, const QByteArray&, quint16) {
             answer(socket, "302 Found", "Location: http://localhost:9/dl/parlex\r\nContent-Length: 0\r\n", "");
         },
         "/moved", "the update server redirects to an address that is not HTTPS"},
        {"a server whose certificate the system does not trust", serve("{}"), "/feed",
         "the update server's certificate is not trusted", false},
        {"a transfer that ends before its announced length",
         [](QSslSocket* socket, const QByteArray&, quint16) {
             // Half of the 1000 announced bytes arrive before the close, so the end of the
             // connection must not pass for the end of the body.
             answer(socket, "200 OK", "Content-Length: 1000\r\n", QByteArray(500, 'x'));
             socket->disconnectFromHost();
         },
         "/cut", "the update server closed the connection before the end"},
        {"an error status",
         [](QSslSocket* socket, const QByteArray&, quint16) {
             answer(socket, "404 Not Found", "Content-Length: 9\r\n", "not found");
             socket->disconnectFromHost();
         },
         "/gone", "the update server answered HTTP 404"},
        {"a server that never answers", [](QSslSocket*, const QByteArray&, quint16) {}, "/silent",
         "the update server stopped answering"},
    };
    for (const Case& c : cases) {
        ScriptedServer server(c.script);
        const Result result = fetch(server.url(c.path), kLimits, c.trustTestAuthority);
        // A transfer that wrongly succeeds shows up as "(no failure)" in the comparison, next to
        // the name of its case.
        EXPECT_EQ(result.failure.value_or("(no failure)").toStdString(), c.expected.toStdString()) << c.what;
    }
}

TEST(HttpsFetch, AFeedThatNeverFinishesEndsAtTheDeadline) {
    ScriptedServer server([](QSslSocket* socket, const QByteArray&, quint16) {
        answer(socket, "200 OK", "Content-Length: 100000\r\n", "{");
        // One byte every 300 ms: never idle long enough for the idle timeout.
        auto* drip = new QTimer(socket);
        QObject::connect(drip, &QTimer::timeout, socket, [socket] { socket->write(" "); });
        drip->start(300);
    });
    // Within 2500 ms roughly eight of the 100000 announced bytes arrive, each well inside the 1000
    // ms idle time, so it is the total time that runs out.
    const Result result = fetch(server.url("/drip"), FetchLimits{1 << 20, 1000, 2500, 3});
    EXPECT_EQ(result.failure, std::optional<QString>("the update server took too long"));
}

TEST(HttpsFetch, RefusesPlainHttpWithoutConnecting) {
    const Result result = fetch(QUrl("http://127.0.0.1:9/dl/updater/latest.json"));
    EXPECT_EQ(result.failure, std::optional<QString>("the update address is not HTTPS"));
}

TEST(HttpsFetch, ASinkThatCannotKeepTheBodyStopsTheTransfer) {
    // The 8000 bytes are below the size limit, which leaves the sink as the cause of the failure;
    // its text must come back unchanged.
    ScriptedServer server(serve(QByteArray(8000, 'x')));
    const Result result = fetch(server.url("/file"), kLimits, true, [](QByteArrayView) -> std::optional<QString> {
        return QString("not enough disk space for the update");
    });
    EXPECT_EQ(result.failure, std::optional<QString>("not enough disk space for the update"));
}
