#pragma once

#include <QObject>
#include <QString>

namespace parlex::bridge {
class CommandBridge;
}

namespace parlex::shell {

class EventHub;

// The object each page reaches over the web channel: the page's window label, the program's
// version, one call into the host and the events for its window.
class PageHost : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString label READ label CONSTANT)
    Q_PROPERTY(QString version READ version CONSTANT)
public:
    PageHost(QString label, const bridge::CommandBridge& commands, EventHub& events, QObject* parent = nullptr);

    QString label() const { return label_; }
    QString version() const;

    // Runs the call `name` with its arguments as JSON text; the answer comes later as `answered`
    // with the same `id`: `{"ok": result}` or `{"error": text, "code": code}`.
    Q_INVOKABLE void call(int id, const QString& name, const QString& argsJson);

signals:
    void answered(int id, const QString& answerJson);
    void event(const QString& name, const QString& payloadJson);

private:
    QString label_;
    const bridge::CommandBridge& commands_;
};

}  // namespace parlex::shell
