#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonValue>
#include <QString>
#include <functional>

#include "bridge/command_table.h"

namespace parlex::bridge {

// What a call answers: its result as JSON text, or an error with a stable code (one of the table's
// ErrorCode values) and a text for the console.
struct Outcome {
    QByteArray resultJson;
    QString error;
    QString code;
    bool ok = true;

    static Outcome result(QByteArray json) { return {std::move(json), {}, {}, true}; }
    static Outcome null() { return result("null"); }
    static Outcome failure(QString text, QString code = QStringLiteral("failed")) {
        return {{}, std::move(text), std::move(code), false};
    }
};

// The answer a page receives, as JSON text: `{"ok": result}` or `{"error": "text", "code": "code"}`.
QByteArray answerEnvelope(const Outcome& outcome);

// JSON text of a value, and of a string value.
QByteArray jsonText(const QJsonValue& value);
QByteArray jsonString(const QString& text);

// Where the calls that touch other applications run: one at a time, off the GUI thread.
class ApplicationsThread {
public:
    virtual ~ApplicationsThread() = default;
    // Runs `work` there, after the work posted before it.
    virtual void post(std::function<void()> work) = 0;
};

// Recognises a call by name, checks its arguments against the table and runs the command's
// handler: on the GUI thread, or for the calls that touch other applications on the applications
// thread. Every call is answered once, on the GUI thread, whatever thread the handler ran on.
class CommandBridge {
public:
    using Handler = std::function<Outcome(const CheckedArgs& args)>;
    // For a call that acts on the window of the page that made it (its label).
    using CallerHandler = std::function<Outcome(const QString& caller, const CheckedArgs& args)>;
    // Answers later, through `reply`, once.
    using Reply = std::function<void(const Outcome&)>;
    using LaterHandler = std::function<void(const CheckedArgs& args, Reply reply)>;
    using Answer = std::function<void(const QByteArray& envelope)>;

    // Without an applications thread, every handler runs on the GUI thread.
    explicit CommandBridge(ApplicationsThread* applications = nullptr) : applications_(applications) {}

    void handle(const char* name, Handler handler);
    void handle(const char* name, CallerHandler handler);
    void handleLater(const char* name, LaterHandler handler);

    // Runs one call from the page in the window `caller`, given as the command name and its
    // arguments as JSON text; `answer` gets the envelope.
    void call(const QString& caller, const QString& name, const QByteArray& argsJson, Answer answer) const;

    // The table's commands that have no handler.
    QStringList unhandled() const;

private:
    QHash<QString, LaterHandler> handlers_;
    ApplicationsThread* applications_;
};

}  // namespace parlex::bridge
