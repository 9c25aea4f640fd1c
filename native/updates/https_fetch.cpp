/*
 * Downloads one address over HTTPS and streams the body to a sink, with limits on size, idle time,
 * total time and redirects. `start` sends the request, and the reply's signals then drive the
 * checks on redirects, headers, body and ending. Failures found along the way go through `fail`,
 * which aborts the reply, and endings meet in `finish`, which releases it and reports to `done_`.
 * `ended_` keeps late signals from acting on a transfer that is over.
 */
#include "updates/https_fetch.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>

namespace parlex::updates {

namespace {

bool isHttps(const QUrl& url) {
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

QString transportFailure(QNetworkReply::NetworkError error) {
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
        return QStringLiteral("the update server cannot be reached");
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("the update server's certificate is not trusted");
    case QNetworkReply::TimeoutError:
    // A stalled transfer can arrive here as a cancelled one. The abort in `fail` does not, since
    // it disconnects the reply first.
    case QNetworkReply::OperationCanceledError:
        return QStringLiteral("the update server stopped answering");
    case QNetworkReply::TooManyRedirectsError:
        return QStringLiteral("the update server redirects too often");
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::ProtocolFailure:
        return QStringLiteral("the update server closed the connection before the end");
    default:
        return QStringLiteral("the update server answered with an error");
    }
}

}  // namespace

HttpsFetch::HttpsFetch(QNetworkAccessManager& network, FetchTrust trust, QObject* parent)
    : QObject(parent), network_(network), trust_(std::move(trust)) {
    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this, [this] { fail(QStringLiteral("the update server took too long")); });
}

HttpsFetch::~HttpsFetch() {
    if (reply_) {
        // Disconnected before the abort, which can emit `finished` at once and would call into an
        // object being destroyed. `done_` is not called in this case.
        reply_->disconnect(this);
        reply_->abort();
        reply_->deleteLater();
    }
}

void HttpsFetch::start(const QUrl& url, const FetchLimits& limits, Sink sink, Done done) {
    limits_ = limits;
    sink_ = std::move(sink);
    done_ = std::move(done);
    received_ = 0;
    ended_ = false;
    if (!isHttps(url)) {
        // Queued so that `done` runs after `start` has returned, as it does for a failure from the
        // network. With `this` as context, the call is dropped if the object is destroyed first.
        QMetaObject::invokeMethod(this, [this] { finish(QStringLiteral("the update address is not HTTPS")); },
                                  Qt::QueuedConnection);
        return;
    }

    QNetworkRequest request(url);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    // Added to the default configuration, so the authorities already there stay in force.
    if (!trust_.extraAuthorities.isEmpty()) tls.addCaCertificates(trust_.extraAuthorities);
    request.setSslConfiguration(tls);
    // Under this policy Qt waits at a redirect until `redirectAllowed` is emitted, which leaves
    // time to check the next address.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(limits_.maxRedirects);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setTransferTimeout(limits_.idleTimeoutMs);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Parlex"));

    reply_ = network_.get(request);
    connect(reply_, &QNetworkReply::redirected, this, [this](const QUrl& next) {
        if (!isHttps(next)) {
            fail(QStringLiteral("the update server redirects to an address that is not HTTPS"));
            return;
        }
        emit reply_->redirectAllowed();
    });
    connect(reply_, &QNetworkReply::metaDataChanged, this, &HttpsFetch::onMetaData);
    connect(reply_, &QNetworkReply::readyRead, this, &HttpsFetch::onReadyRead);
    connect(reply_, &QNetworkReply::finished, this, &HttpsFetch::onFinished);
    // Unlike the transfer timeout, this timer is not restarted by incoming data, so a slow trickle
    // of bytes still ends.
    deadline_.start(limits_.deadlineMs);
}

// Refuses an oversized file by its announced length before reading the body. A server may omit the
// length, so `onReadyRead` counts the bytes too.
void HttpsFetch::onMetaData() {
    if (!reply_ || ended_) return;
    const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() > limits_.maxBytes) fail(QStringLiteral("the update file is too large"));
}

void HttpsFetch::onReadyRead() {
    if (!reply_ || ended_) return;
    const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 200) return;  // the body of an error page is not kept; `finished` reports it
    while (reply_->bytesAvailable() > 0) {
        const QByteArray piece = reply_->read(qMin<qint64>(reply_->bytesAvailable(), 1 << 20));
        // Counted before the sink sees the piece: with a limit of 100 and 90 received, a piece of
        // 20 makes 110 and is refused whole. Exactly 100 passes.
        received_ += piece.size();
        if (received_ > limits_.maxBytes) {
            fail(QStringLiteral("the update file is too large"));
            return;
        }
        // The sink gets a view of `piece`, which is gone after this round; a sink that keeps the
        // bytes must copy them.
        if (auto problem = sink_(piece)) {
            fail(*problem);
            return;
        }
    }
}

void HttpsFetch::onFinished() {
    if (ended_) return;
    if (reply_->error() != QNetworkReply::NoError) {
        const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // An HTTP error status also sets the reply's error, and the status says more. Without a
        // response the status reads as 0, and the transport error is described instead.
        finish(status >= 400 ? QStringLiteral("the update server answered HTTP %1").arg(status)
                             : transportFailure(reply_->error()));
        return;
    }
    const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Other codes without a network error, such as 204, do not deliver the file either.
    if (status != 200) {
        finish(QStringLiteral("the update server answered HTTP %1").arg(status));
        return;
    }
    // Takes what is still buffered when the reply ends. This can itself fail on the size or in the
    // sink, hence the second look at `ended_`.
    onReadyRead();
    if (ended_) return;
    const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
    // Catches a short body: 1000 bytes announced and 900 received is a failure. Without an
    // announced length there is nothing to compare.
    if (length.isValid() && length.toLongLong() != received_) {
        finish(QStringLiteral("the update server closed the connection before the end"));
        return;
    }
    finish(std::nullopt);
}

void HttpsFetch::fail(const QString& reason) {
    if (ended_) return;
    if (reply_) {
        // `abort` can emit `finished` synchronously; while connected, `onFinished` would report
        // its own reason before this one.
        reply_->disconnect(this);
        reply_->abort();
    }
    finish(reason);
}

void HttpsFetch::finish(std::optional<QString> failure) {
    deadline_.stop();
    if (reply_) {
        reply_->disconnect(this);
        reply_->deleteLater();
        reply_ = nullptr;
    }
    ended_ = true;
    // `done_` is emptied before the call, so the callback cannot run twice for one transfer.
    if (auto done = std::exchange(done_, nullptr)) done(failure);
}

}  // namespace parlex::updates
