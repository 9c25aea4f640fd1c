#pragma once

#include <QByteArrayView>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

namespace parlex::updates {

struct FetchLimits {
    qint64 maxBytes = 0;      // a body announced or grown past this is refused
    int idleTimeoutMs = 0;    // no byte for this long ends the transfer
    int deadlineMs = 0;       // the whole transfer, redirects included, must end within this
    int maxRedirects = 5;
};

// What the transport trusts: the system's certificate authorities, plus `extraAuthorities` (empty
// in a release build).
struct FetchTrust {
    QList<QSslCertificate> extraAuthorities;
};

// One GET over HTTPS only, redirects included, within the limits. The body goes to `sink` piece by
// piece; a sink that answers an error text stops the transfer with it. `done` is called once, with
// nothing on success or the reason of the failure.
class HttpsFetch : public QObject {
    Q_OBJECT
public:
    using Sink = std::function<std::optional<QString>(QByteArrayView piece)>;
    using Done = std::function<void(std::optional<QString> failure)>;

    HttpsFetch(QNetworkAccessManager& network, FetchTrust trust, QObject* parent = nullptr);
    ~HttpsFetch() override;

    void start(const QUrl& url, const FetchLimits& limits, Sink sink, Done done);

private:
    void fail(const QString& reason);
    void finish(std::optional<QString> failure);
    void onMetaData();
    void onReadyRead();
    void onFinished();

    QNetworkAccessManager& network_;
    FetchTrust trust_;
    FetchLimits limits_;
    Sink sink_;
    Done done_;
    QPointer<QNetworkReply> reply_;
    QTimer deadline_;
    qint64 received_ = 0;
    bool ended_ = false;
};

}  // namespace parlex::updates
