#pragma once

#include <QObject>
#include <QString>
#include <functional>

namespace parlex::bridge {
class CommandBridge;
}

namespace parlex::shell {

class EventHub;

// The object each page reaches over the web channel: the page's window label, the program's version,
// the command bridge, operations on its own window, the global shortcuts, the updates, and events.
class PageHost : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString label READ label CONSTANT)
    Q_PROPERTY(QString version READ version CONSTANT)
public:
    // A named operation with JSON arguments, answering the bridge envelope as JSON text.
    using Ops = std::function<QByteArray(const QString& op, const QByteArray& argsJson)>;

    PageHost(QString label, const bridge::CommandBridge& commands, EventHub& events, Ops windowOps, Ops shortcutOps,
             Ops updateOps, QObject* parent = nullptr);

    QString label() const { return label_; }
    QString version() const;

    Q_INVOKABLE QString invoke(const QString& name, const QString& argsJson);
    Q_INVOKABLE QString windowOp(const QString& op, const QString& argsJson);
    Q_INVOKABLE QString shortcutOp(const QString& op, const QString& argsJson);
    // The signed-update steps; a step's outcome arrives later as the `update-answer` event.
    Q_INVOKABLE QString updateOp(const QString& op, const QString& argsJson);
    Q_INVOKABLE void emitTo(const QString& target, const QString& event, const QString& payloadJson);

signals:
    void event(const QString& name, const QString& payloadJson);

private:
    QString label_;
    const bridge::CommandBridge& commands_;
    EventHub& events_;
    Ops windowOps_;
    Ops shortcutOps_;
    Ops updateOps_;
};

}  // namespace parlex::shell
