#include "shell/desktop_notifications.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QVariantMap>
#include <QWebEngineNotification>

#include "host/app_config.h"

namespace parlex::shell {

void presentOnDesktop(std::unique_ptr<QWebEngineNotification> notification) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    call << QString::fromLatin1(host::kProductName) << 0u << QStringLiteral("parlex") << notification->title()
         << notification->message() << QStringList() << QVariantMap() << -1;
    QDBusConnection::sessionBus().asyncCall(call);
    notification->show();
}

}  // namespace parlex::shell
