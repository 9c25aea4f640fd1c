/*
 * Sends desktop notifications to the freedesktop service over the session bus. The service counts
 * as available when it is already running or when the bus can start it on demand. Showing one
 * queues a single call and ignores the reply, so a failed call goes unreported.
 */
#include "dbus_notifications.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QCoreApplication>
#include <QVariantMap>

namespace parlex::os {

namespace {

const QString kNotificationService = QStringLiteral("org.freedesktop.Notifications");

}  // namespace

bool DbusNotifications::available() {
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    if (!bus) return false;
    if (bus->isServiceRegistered(kNotificationService).value()) return true;
    const QDBusReply<QStringList> activatable = bus->activatableServiceNames();
    return activatable.isValid() && activatable.value().contains(kNotificationService);
}

void DbusNotifications::show(const std::string& title, const std::string& body) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        kNotificationService, QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // The order and types follow the Notify signature: 0u replaces no earlier notification, and -1
    // leaves the expiry time to the server.
    call << QCoreApplication::applicationName() << 0u << QStringLiteral("parlex") << QString::fromStdString(title)
         << QString::fromStdString(body) << QStringList() << QVariantMap() << -1;
    QDBusConnection::sessionBus().asyncCall(call);
}

}  // namespace parlex::os
