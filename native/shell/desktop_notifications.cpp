/*
 * Passes a web page's notification to the desktop over the session bus, and tells whether a
 * service is there to take it.
 */
#include "shell/desktop_notifications.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QVariantMap>
#include <QWebEngineNotification>

#include "host/app_config.h"

namespace parlex::shell {

namespace {

const QString kNotificationService = QStringLiteral("org.freedesktop.Notifications");

}  // namespace

bool notificationServiceAvailable() {
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    if (!bus) return false;
    if (bus->isServiceRegistered(kNotificationService).value()) return true;
    // A service that is not running still counts if the bus can start it on the first call.
    const QDBusReply<QStringList> activatable = bus->activatableServiceNames();
    return activatable.isValid() && activatable.value().contains(kNotificationService);
}

void presentOnDesktop(std::unique_ptr<QWebEngineNotification> notification) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        kNotificationService, QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // The method expects these arguments in this order and with these D-Bus types, hence the
    // unsigned 0 and the signed -1.
    call << QString::fromLatin1(host::kProductName) << 0u << QStringLiteral("parlex") << notification->title()
         << notification->message() << QStringList() << QVariantMap() << -1;
    QDBusConnection::sessionBus().asyncCall(call);
    // Tells the page that its notification is shown, without waiting for the service's answer; the
    // object is freed on return.
    notification->show();
}

}  // namespace parlex::shell
