#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <functional>

#include "bridge/command_table.h"

namespace parlex::bridge {

// What a command answers: its result as JSON text, or an error text.
struct Outcome {
    QByteArray resultJson;
    QString error;
    bool ok = true;

    static Outcome result(QByteArray json) { return {std::move(json), {}, true}; }
    static Outcome null() { return result("null"); }
    static Outcome failure(QString text) { return {{}, std::move(text), false}; }
};

using Handler = std::function<Outcome(const CheckedArgs&)>;

// Recognises a call by name, checks its arguments against the table and runs the command's
// handler. Calls arrive on the event-loop thread and are answered there, one at a time.
class CommandBridge {
public:
    void handle(const char* name, Handler handler);

    // Runs one call given as the command name and its arguments as JSON text; answers the envelope
    // `{"ok": result}` or `{"error": "text"}` as JSON text.
    QByteArray call(const QString& name, const QByteArray& argsJson) const;

private:
    Outcome run(const QString& name, const QByteArray& argsJson) const;

    QHash<QString, Handler> handlers_;
};

// The answer a page receives: `{"ok": result}` or `{"error": "text"}` as JSON text.
QByteArray answerEnvelope(const Outcome& outcome);

// JSON text of a string value.
QByteArray jsonString(const QString& text);

}  // namespace parlex::bridge
