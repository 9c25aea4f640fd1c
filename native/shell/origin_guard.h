#pragma once

#include <QStringList>
#include <QUrl>
#include <QWebEngineUrlRequestInterceptor>

namespace parlex::shell {

// True for the app's own origin, inline data and the AI backend's origins.
bool isAllowedRequest(const QUrl& url, const QUrl& backend);

// Refuses every request the pages make to any other origin.
class OriginGuard : public QWebEngineUrlRequestInterceptor {
public:
    explicit OriginGuard(QUrl backend, QObject* parent = nullptr)
        : QWebEngineUrlRequestInterceptor(parent), backend_(std::move(backend)) {}

    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

private:
    QUrl backend_;
};

}  // namespace parlex::shell
