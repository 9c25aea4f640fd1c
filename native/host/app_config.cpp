/*
 * Builds the origin the front end is served from and the content security policy that limits what
 * its pages may load and connect to.
 */
#include "host/app_config.h"

#include <QStringList>
#include <QUrl>

namespace parlex::host {

QString appOrigin() {
    return QStringLiteral("%1://%2").arg(QLatin1String(kScheme), QLatin1String(kSchemeHost));
}

namespace {

QStringList backendOrigins(const QString& url) {
    const QUrl parsed(url.trimmed());
    // Text without a scheme parses as a path and has no host, so it gets the wildcard pair as
    // well.
    if (url.trimmed().isEmpty() || !parsed.isValid() || parsed.host().isEmpty()) {
        return {QStringLiteral("https://*.convex.cloud"), QStringLiteral("wss://*.convex.cloud")};
    }
    const bool secure = parsed.scheme() == QLatin1String("https");
    QUrl origin;
    origin.setScheme(secure ? QStringLiteral("https") : QStringLiteral("http"));
    origin.setHost(parsed.host());
    // A missing port reads as -1, which `setPort` takes as none. Path and query are left behind.
    origin.setPort(parsed.port());
    QUrl socket = origin;
    socket.setScheme(secure ? QStringLiteral("wss") : QStringLiteral("ws"));
    return {origin.toString(), socket.toString()};
}

}  // namespace

QString contentSecurityPolicy(const QString& backendUrl) {
    // Scripts have no directive of their own and fall under `default-src`, which does not allow
    // inline ones.
    const QStringList directives = {
        QStringLiteral("default-src 'self'"),
        QStringLiteral("img-src 'self' data: blob:"),
        QStringLiteral("style-src 'self' 'unsafe-inline'"),
        QStringLiteral("connect-src 'self' ") + backendOrigins(backendUrl).join(QLatin1Char(' ')),
        QStringLiteral("media-src 'self' blob: mediastream:"),
    };
    return directives.join(QStringLiteral("; "));
}

}  // namespace parlex::host
