#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

namespace parlex::shell {

// Carries events from the native host to the windows and between windows. Every page's host
// object listens to `delivered` and passes on what is addressed to its window.
class EventHub : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // To every window.
    void broadcast(const QString& event, const QByteArray& payloadJson = "null") {
        emit delivered(QString(), event, QString::fromUtf8(payloadJson));
    }
    // To the window with this label only.
    void sendTo(const QString& label, const QString& event, const QByteArray& payloadJson = "null") {
        emit delivered(label, event, QString::fromUtf8(payloadJson));
    }

signals:
    // `target` empty means every window.
    void delivered(const QString& target, const QString& event, const QString& payloadJson);
};

}  // namespace parlex::shell
