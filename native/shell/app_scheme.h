#pragma once

#include <QByteArray>
#include <QString>
#include <QWebEngineUrlSchemeHandler>

namespace parlex::shell {

// Must run before the QApplication is created.
void registerAppScheme();

// The MIME type served for a resource path.
QByteArray mimeTypeFor(const QString& path);

// The entry page with the security policy placed first in its head.
QByteArray withSecurityPolicy(const QByteArray& html, const QString& policy);

// Serves the front end embedded in the executable (resource prefix ":/web") on the app's own
// origin. Anything else is refused.
class AppSchemeHandler : public QWebEngineUrlSchemeHandler {
public:
    explicit AppSchemeHandler(QString policy, QObject* parent = nullptr);

    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    QString policy_;
};

}  // namespace parlex::shell
