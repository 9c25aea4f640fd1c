#pragma once

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QString>
#include <mutex>

class QDBusMessage;

namespace parlex::os {

// The application that has the keyboard focus, as the accessibility bus tells it: followed through
// the focus and window activation events that the applications' toolkits send, whatever the display
// server. The events are asked for from the bus's registry, since toolkits send only those that
// someone listens to. An application that is not on the accessibility bus is never named; one that
// loses the focus to such an application stops being named once its window is no longer active.
// Made and fed on the GUI thread; focusedProcess() may be called from any thread.
class AtspiFocusTracker : public QObject {
    Q_OBJECT

public:
    AtspiFocusTracker();
    ~AtspiFocusTracker() override;

    // The process of the focused application; 0 when none is known.
    int focusedProcess() const;

private slots:
    void stateChanged(const QDBusMessage& message);
    void windowActivated(const QDBusMessage& message);
    void windowDeactivated(const QDBusMessage& message);

private:
    void focusGained(const QString& application);
    void focusLost(const QString& application);
    int processOf(const QString& application);

    QDBusConnection bus_;
    // Unique names on the bus are never reused: their processes are kept.
    QHash<QString, int> processes_;
    QString focused_;
    mutable std::mutex mutex_;
    int focusedProcess_ = 0;
};

}  // namespace parlex::os
