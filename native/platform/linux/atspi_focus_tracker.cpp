/*
 * Keeps the process id of the application that last gained the focus, from signals on the
 * accessibility bus. The constructor connects, subscribes to the signals and then asks the
 * registry for the events. The slots reduce each signal to focusGained() or focusLost() with the
 * sender's bus name, and processOf() turns that name into a process id. Just `focusedProcess_` is
 * shared between threads, under `mutex_`; the other members belong to the thread that receives the
 * signals.
 */
#include "atspi_focus_tracker.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <cstdio>

namespace parlex::os {

namespace {

const QString kConnectionName = QStringLiteral("parlex-accessibility-focus");
const QString kRegistry = QStringLiteral("org.a11y.atspi.Registry");
const QString kRegistryPath = QStringLiteral("/org/a11y/atspi/registry");
const QString kObjectEvents = QStringLiteral("org.a11y.atspi.Event.Object");
const QString kWindowEvents = QStringLiteral("org.a11y.atspi.Event.Window");
// The events, as the registry names them.
const char* const kEvents[] = {"object:state-changed:focused", "window:activate", "window:deactivate"};

// The accessibility bus's address, from the session bus's launcher; empty when there is none.
QString accessibilityBusAddress() {
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                                       QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"));
    const QDBusReply<QString> reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 2000);
    return reply.isValid() ? reply.value() : QString();
}

}  // namespace

AtspiFocusTracker::AtspiFocusTracker()
    : bus_(QDBusConnection::connectToBus(accessibilityBusAddress(), kConnectionName)) {
    // Without the bus the object stays usable: nothing is subscribed and focusedProcess() keeps
    // answering 0.
    if (!bus_.isConnected()) {
        std::fprintf(stderr, "warning: the accessibility bus is not reachable: Parlex cannot tell which application has the focus\n");
        return;
    }
    // The null service and path match signals from any sender and any object, so one subscription
    // covers all applications.
    bus_.connect(QString(), QString(), kObjectEvents, QStringLiteral("StateChanged"), this,
                 SLOT(stateChanged(QDBusMessage)));
    bus_.connect(QString(), QString(), kWindowEvents, QStringLiteral("Activate"), this,
                 SLOT(windowActivated(QDBusMessage)));
    bus_.connect(QString(), QString(), kWindowEvents, QStringLiteral("Deactivate"), this,
                 SLOT(windowDeactivated(QDBusMessage)));
    // The subscriptions come first, so that an event sent as soon as the registry knows of the
    // interest is not missed. The calls do not wait for replies, which keeps construction from
    // blocking on the registry.
    for (const char* event : kEvents) {
        QDBusMessage registration = QDBusMessage::createMethodCall(kRegistry, kRegistryPath, kRegistry,
                                                                   QStringLiteral("RegisterEvent"));
        registration << QString::fromLatin1(event) << QStringList() << QString();
        bus_.call(registration, QDBus::NoBlock);
    }
}

AtspiFocusTracker::~AtspiFocusTracker() {
    QDBusConnection::disconnectFromBus(kConnectionName);
}

int AtspiFocusTracker::focusedProcess() const {
    const std::lock_guard lock(mutex_);
    return focusedProcess_;
}

void AtspiFocusTracker::stateChanged(const QDBusMessage& message) {
    const QVariantList arguments = message.arguments();
    // The subscription covers every state change, so other states are dropped here; the size check
    // guards both indexed reads.
    if (arguments.size() < 2 || arguments[0].toString() != QLatin1String("focused")) return;
    // A control that loses the focus says so before the next one gains it, also within one window:
    // only a window that stops being active takes the focus from its application.
    if (arguments[1].toInt() != 0) focusGained(message.service());
}

void AtspiFocusTracker::windowActivated(const QDBusMessage& message) { focusGained(message.service()); }

void AtspiFocusTracker::windowDeactivated(const QDBusMessage& message) { focusLost(message.service()); }

void AtspiFocusTracker::focusGained(const QString& application) {
    // Moving between controls of one application ends here, without a lookup or a lock.
    if (application == focused_) return;
    focused_ = application;
    // The lookup can block on the bus, so it is done before locking; callers of focusedProcess()
    // get the previous process meanwhile instead of waiting.
    const int process = processOf(application);
    const std::lock_guard lock(mutex_);
    focusedProcess_ = process;
}

void AtspiFocusTracker::focusLost(const QString& application) {
    // The old window's deactivation may arrive after the new one's activation. If B has gained the
    // focus, a late signal from A must not clear B.
    if (application != focused_) return;
    focused_.clear();
    const std::lock_guard lock(mutex_);
    focusedProcess_ = 0;
}

int AtspiFocusTracker::processOf(const QString& application) {
    const auto known = processes_.constFind(application);
    if (known != processes_.cend()) return *known;
    // The process is asked of the accessibility bus itself, since the sender's unique name has
    // meaning on that bus alone.
    const QDBusReply<uint> reply = bus_.interface()->servicePid(application);
    const int process = reply.isValid() ? static_cast<int>(reply.value()) : 0;
    processes_.insert(application, process);
    return process;
}

}  // namespace parlex::os
