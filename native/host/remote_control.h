#pragma once

#include <QDBusContext>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <list>
#include <optional>
#include <vector>

#include "bridge/command_bridge.h"
#include "host/dictation_key_order.h"

namespace parlex::host {

// Where the running Parlex answers on the session bus. The well-known name is held by one Parlex
// at a time: it is how a second start finds the first.
inline constexpr const char* kBusName = "app.parlex.Parlex";
inline constexpr const char* kObjectPath = "/app/parlex/Parlex";
inline constexpr const char* kBusInterface = "app.parlex.Parlex";
// The main page did not take a request in time (it is still loading, or stuck).
inline constexpr const char* kNotReadyError = "app.parlex.Parlex.Error.NotReady";

// The requests the running Parlex takes over the session bus, from programs of the same user only.
// Showing the dashboard and quitting are done by the host; the dictation, the palette and a command
// are the main page's work: they wait in a queue that the page takes with `take_remote_actions`
// after the `remote-actions` event (and once when it starts), and their callers are answered when
// the page has taken them, or with kNotReadyError when it has not within kPageTakeMs.
class RemoteControl : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "app.parlex.Parlex")
public:
    static constexpr int kPageTakeMs = 10000;

    struct Actions {
        std::function<void()> show;
        std::function<void()> quit;
        std::function<void()> pageActionsWaiting;
    };

    explicit RemoteControl(QObject* parent = nullptr);

    // Requests that arrive before the actions are given are carried out when they are.
    void setActions(Actions actions);

    struct PageActionName {
        QString name;
        // For "run-command": the command's id.
        QString commandId;
        bool operator==(const PageActionName&) const = default;
    };
    // The waiting page actions ("toggle-dictation", "dictation-press", "dictation-release", "palette",
    // "run-command"), oldest first; their callers are answered.
    std::vector<PageActionName> takePageActions();

    void registerCommands(bridge::CommandBridge& bridge);

public slots:
    void Show();
    void ToggleDictation();
    void DictationPress();
    void DictationRelease();
    void OpenPalette();
    // Refused (InvalidArgs) unless `commandId` has a command id's form.
    void RunCommand(const QString& commandId);
    void Quit();

private:
    struct PageAction {
        quint64 id;
        PageActionName action;
        QDBusMessage call;
    };

    bool refuseOtherUsers();
    void queueForPage(PageActionName action, const QDBusMessage& call);
    void expire(quint64 id);
    void dictationKey(DictationKeyOrder::Key key);
    void perform(const std::vector<DictationKeyOrder::Step>& steps, const QString& name, const QDBusMessage& call);
    void dropHeldReleaseWhenDue();

    Actions actions_;
    bool ready_ = false;
    bool showWaiting_ = false;
    bool quitWaiting_ = false;
    std::list<PageAction> pageActions_;
    quint64 nextId_ = 1;
    DictationKeyOrder keyOrder_;
    QElapsedTimer sinceStart_;
    // The call of the release that waits for its press.
    std::optional<QDBusMessage> heldRelease_;
    QTimer heldReleaseDue_;
};

}  // namespace parlex::host
