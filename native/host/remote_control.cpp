/*
 * Turns session bus calls into work for the host or for the main page. Show and Quit run the
 * actions given to setActions, or leave a flag until these exist. Dictation, palette and command
 * calls go into pageActions_ with their D-Bus message, and are answered from takePageActions or,
 * after kPageTakeMs, from expire. Press and release first pass through keyOrder_, whose steps
 * perform carries out. Each slot checks the caller's user before anything else.
 */
#include "host/remote_control.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusReply>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <algorithm>
#include <unistd.h>
#include <utility>

#include "host/command_id.h"

namespace parlex::host {

RemoteControl::RemoteControl(QObject* parent) : QObject(parent) {
    sinceStart_.start();
    heldReleaseDue_.setSingleShot(true);
    connect(&heldReleaseDue_, &QTimer::timeout, this, &RemoteControl::dropHeldReleaseWhenDue);
}

// A waiting quit wins: it is posted to the event loop, and neither a waiting show nor the queued
// page actions are announced. Otherwise the page is told once, however many actions have queued
// up.
void RemoteControl::setActions(Actions actions) {
    actions_ = std::move(actions);
    ready_ = true;
    if (std::exchange(quitWaiting_, false)) {
        QTimer::singleShot(0, this, [this] { actions_.quit(); });
        return;
    }
    if (std::exchange(showWaiting_, false)) actions_.show();
    if (!pageActions_.empty()) actions_.pageActionsWaiting();
}

// Usable only while a D-Bus call is being handled, as connection() and message() belong to that
// call. True means the error reply has been sent and the slot must return at once. A caller whose
// user the bus cannot tell is refused too.
bool RemoteControl::refuseOtherUsers() {
    const QDBusReply<uint> uid = connection().interface()->serviceUid(message().service());
    if (uid.isValid() && uid.value() == ::getuid()) return false;
    sendErrorReply(QDBusError::AccessDenied, QStringLiteral("Parlex takes requests from its own user only"));
    return true;
}

void RemoteControl::Show() {
    if (refuseOtherUsers()) return;
    if (ready_) {
        actions_.show();
    } else {
        showWaiting_ = true;
    }
}

void RemoteControl::Quit() {
    if (refuseOtherUsers()) return;
    if (!ready_) {
        quitWaiting_ = true;
        return;
    }
    // After this call's answer has left.
    QTimer::singleShot(0, this, [this] { actions_.quit(); });
}

void RemoteControl::ToggleDictation() {
    if (refuseOtherUsers()) return;
    // Without this, Qt would answer as soon as the slot returns; the reply is now owed by whoever
    // takes or expires the queued action.
    setDelayedReply(true);
    queueForPage({QStringLiteral("toggle-dictation"), {}}, message());
}

void RemoteControl::DictationPress() {
    if (refuseOtherUsers()) return;
    dictationKey(DictationKeyOrder::Key::Press);
}

void RemoteControl::DictationRelease() {
    if (refuseOtherUsers()) return;
    dictationKey(DictationKeyOrder::Key::Release);
}

void RemoteControl::OpenPalette() {
    if (refuseOtherUsers()) return;
    setDelayedReply(true);
    queueForPage({QStringLiteral("palette"), {}}, message());
}

void RemoteControl::RunCommand(const QString& commandId) {
    if (refuseOtherUsers()) return;
    if (!isCommandId(commandId)) {
        sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("not a command's id"));
        return;
    }
    setDelayedReply(true);
    queueForPage({QStringLiteral("run-command"), commandId}, message());
}

void RemoteControl::dictationKey(DictationKeyOrder::Key key) {
    setDelayedReply(true);
    const bool press = key == DictationKeyOrder::Key::Press;
    perform(keyOrder_.arrive(key, sinceStart_.elapsed()),
            press ? QStringLiteral("dictation-press") : QStringLiteral("dictation-release"), message());
}

// `name` and `call` describe the key that just arrived and serve Pass and Hold only, so the
// timer's path can give empty ones. Example: a release at 1000 ms is held with its call until
// 1500; a press at 1200 is queued first, then that release, each with its own caller to answer.
void RemoteControl::perform(const std::vector<DictationKeyOrder::Step>& steps, const QString& name,
                            const QDBusMessage& call) {
    using Step = DictationKeyOrder::Step;
    for (const Step step : steps) {
        switch (step) {
        case Step::Pass: queueForPage({name, {}}, call); break;
        case Step::Hold: heldRelease_ = call; break;
        case Step::PassHeld:
            // The page's time starts here, so this caller can wait 500 + 10000 ms, still inside
            // the 15000 ms sendToRunning allows.
            if (heldRelease_) queueForPage({QStringLiteral("dictation-release"), {}}, *heldRelease_);
            heldRelease_.reset();
            break;
        case Step::DropHeld:
            // Nothing of Parlex's was held down by that key: the request is done.
            if (heldRelease_) QDBusConnection::sessionBus().send(heldRelease_->createReply());
            heldRelease_.reset();
            break;
        }
    }
    // Set anew after every change. A timer that fires a little early finds nothing to drop, and
    // comes back here to wait out the remainder; a due time already past gives 0, not a negative
    // interval.
    if (const auto due = keyOrder_.heldUntil()) {
        heldReleaseDue_.start(static_cast<int>(std::max<qint64>(0, *due - sinceStart_.elapsed())));
    } else {
        heldReleaseDue_.stop();
    }
}

void RemoteControl::dropHeldReleaseWhenDue() {
    perform(keyOrder_.expire(sinceStart_.elapsed()), QString(), QDBusMessage());
}

void RemoteControl::queueForPage(PageActionName action, const QDBusMessage& call) {
    const quint64 id = nextId_++;
    pageActions_.push_back({id, std::move(action), call});
    // This timer is not cancelled when the page takes the action: expire then finds no such id and
    // does nothing. Ids are not reused, so a late timer cannot hit a newer action.
    QTimer::singleShot(kPageTakeMs, this, [this, id] { expire(id); });
    if (ready_) actions_.pageActionsWaiting();
}

void RemoteControl::expire(quint64 id) {
    const auto waiting = std::find_if(pageActions_.begin(), pageActions_.end(), [id](const auto& a) { return a.id == id; });
    if (waiting == pageActions_.end()) return;
    QDBusConnection::sessionBus().send(waiting->call.createErrorReply(
        QLatin1String(kNotReadyError), QStringLiteral("Parlex did not take the request in time")));
    pageActions_.erase(waiting);
}

std::vector<RemoteControl::PageActionName> RemoteControl::takePageActions() {
    std::vector<PageActionName> actions;
    for (const PageAction& waiting : pageActions_) {
        actions.push_back(waiting.action);
        QDBusConnection::sessionBus().send(waiting.call.createReply());
    }
    pageActions_.clear();
    return actions;
}

void RemoteControl::registerCommands(bridge::CommandBridge& bridge) {
    bridge.handle("take_remote_actions", [this](const bridge::CheckedArgs&) {
        QJsonArray actions;
        for (const PageActionName& action : takePageActions()) {
            const QJsonValue commandId = action.commandId.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(action.commandId);
            actions.append(QJsonObject{{"action", action.name}, {"commandId", commandId}});
        }
        return bridge::Outcome::result(QJsonDocument(actions).toJson(QJsonDocument::Compact));
    });
}

}  // namespace parlex::host
