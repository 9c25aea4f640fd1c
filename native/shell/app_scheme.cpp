/*
 * Gives the web engine a URL scheme of the app's own and answers its requests from files embedded
 * in the executable. registerAppScheme declares the scheme; requestStarted then checks each
 * request, maps its path to a resource and replies with the bytes and a type chosen by suffix. The
 * entry page alone is altered on the way, to carry the security policy.
 */
#include "shell/app_scheme.h"

#include <QBuffer>
#include <QFile>
#include <QUrl>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

#include "host/app_config.h"

namespace parlex::shell {

void registerAppScheme() {
    QWebEngineUrlScheme scheme(host::kScheme);
    // Host syntax gives the URLs a host part, which requestStarted compares.
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalAccessAllowed |
                    QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(scheme);
}

QByteArray mimeTypeFor(const QString& path) {
    static const QList<QPair<QString, QByteArray>> types = {
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".mjs", "text/javascript; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".json", "application/json"},
        {".svg", "image/svg+xml"},
        {".png", "image/png"},
        {".ico", "image/x-icon"},
        {".woff2", "font/woff2"},
        {".woff", "font/woff"},
        {".wav", "audio/wav"},
    };
    // The suffixes include the dot and must end the path, so "app.json" does not match ".js" and
    // the order of the list does not matter.
    for (const auto& [suffix, type] : types) {
        if (path.endsWith(suffix, Qt::CaseInsensitive)) return type;
    }
    return "application/octet-stream";
}

// The policy is escaped so that a double quote in it cannot end the attribute. A policy in a meta
// tag does not cover what precedes it, so it goes right after "<head>", 6 characters long, or
// before everything when that exact text is absent.
QByteArray withSecurityPolicy(const QByteArray& html, const QString& policy) {
    const QByteArray meta =
        "<meta http-equiv=\"Content-Security-Policy\" content=\"" + policy.toHtmlEscaped().toUtf8() + "\">";
    const qsizetype head = html.indexOf("<head>");
    if (head < 0) return meta + html;
    QByteArray page = html;
    page.insert(head + 6, meta);
    return page;
}

AppSchemeHandler::AppSchemeHandler(QString policy, QObject* parent)
    : QWebEngineUrlSchemeHandler(parent), policy_(std::move(policy)) {}

void AppSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
    const QUrl url = job->requestUrl();
    if (url.host() != QLatin1String(host::kSchemeHost) || job->requestMethod() != "GET") {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    QString path = QUrl::fromPercentEncoding(url.path().toUtf8());
    if (path.isEmpty() || path == QLatin1String("/")) path = QStringLiteral("/index.html");
    // Tested on the decoded path, so percent-encoded dots count too. A harmless name with two dots
    // in a row, such as "/a..b.js", is refused as well.
    if (path.contains(QLatin1String(".."))) {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    QFile file(QStringLiteral(":/web") + path);
    if (!file.open(QIODevice::ReadOnly)) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    QByteArray body = file.readAll();
    if (path == QLatin1String("/index.html")) body = withSecurityPolicy(body, policy_);

    // The engine reads the buffer after this method returns, so it lives on the heap and the job,
    // its parent, deletes it. The data is set before opening because setData does nothing on an
    // open buffer.
    auto* buffer = new QBuffer(job);
    buffer->setData(body);
    buffer->open(QIODevice::ReadOnly);
    job->reply(mimeTypeFor(path), buffer);
}

}  // namespace parlex::shell
