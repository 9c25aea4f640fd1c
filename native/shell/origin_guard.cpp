/*
 * Filters the web engine's requests by origin. interceptRequest hands each URL to
 * isAllowedRequest, which settles the app's own scheme and inline data itself and leaves the rest
 * to the backend comparison; a refusal blocks the request.
 */
#include "shell/origin_guard.h"

#include "host/app_config.h"

namespace parlex::shell {

namespace {

int defaultPort(const QString& scheme) {
    return scheme == QLatin1String("https") || scheme == QLatin1String("wss") ? 443 : 80;
}

bool isBackendOrigin(const QUrl& url, const QUrl& backend) {
    const QString scheme = url.scheme();
    // With no backend configured, a secure scheme and a subdomain of the hosted service are
    // required; the leading dot keeps out a host like "xconvex.cloud".
    if (backend.isEmpty()) {
        const bool secure = scheme == QLatin1String("https") || scheme == QLatin1String("wss");
        return secure && url.host().endsWith(QLatin1String(".convex.cloud"));
    }
    const bool secureBackend = backend.scheme() == QLatin1String("https");
    const QStringList schemes = secureBackend ? QStringList{"https", "wss"} : QStringList{"http", "ws"};
    return schemes.contains(scheme) && url.host() == backend.host() &&
           url.port(defaultPort(scheme)) == backend.port(defaultPort(backend.scheme()));
}

}  // namespace

bool isAllowedRequest(const QUrl& url, const QUrl& backend) {
    const QString scheme = url.scheme();
    if (scheme == QLatin1String(host::kScheme)) return url.host() == QLatin1String(host::kSchemeHost);
    if (scheme == QLatin1String("data") || scheme == QLatin1String("blob")) return true;
    return isBackendOrigin(url, backend);
}

void OriginGuard::interceptRequest(QWebEngineUrlRequestInfo& info) {
    if (!isAllowedRequest(info.requestUrl(), backend_)) info.block(true);
}

}  // namespace parlex::shell
