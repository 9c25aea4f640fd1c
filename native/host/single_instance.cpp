/*
 * Makes one Parlex per session bus hold kBusName, and carries requests to the one that does.
 * claimInstance takes the name for a starting Parlex or asks its holder to show itself;
 * sendToRunning forwards a command line's request and turns the reply into an exit status and
 * message. Both look up the owner, check its user and only then call it. When a call fails, they
 * look the owner up again to tell a Parlex that ended from one that did not answer.
 */
#include "host/single_instance.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDeadlineTimer>
#include <QThread>
#include <unistd.h>

#include "host/remote_control.h"

namespace parlex::host {

namespace {

// A Parlex that is still building its windows answers once its event loop runs.
constexpr int kShowAnswerMs = 10000;
// Longer than the running Parlex waits for its page, so that its own answer arrives first.
constexpr int kRequestAnswerMs = RemoteControl::kPageTakeMs + 5000;
// Counted from the answer to Quit, so --quit can take up to 10000 + 15000 ms in all.
constexpr int kQuitMs = 15000;
constexpr int kClaimAttempts = 5;

const QString kName = QLatin1String(kBusName);

// The unique connection name that holds Parlex's name now, or empty.
QString currentOwner(QDBusConnection& bus) {
    const QDBusReply<QString> owner = bus.interface()->serviceOwner(kName);
    return owner.isValid() ? owner.value() : QString();
}

// `pid` is text because it only goes into messages, with "?" when the bus cannot tell it. An
// unknown user leaves sameUser false.
struct Peer {
    QString connection;
    QString pid;
    bool sameUser = false;
};

Peer inspect(QDBusConnection& bus, const QString& connection) {
    const QDBusReply<uint> pid = bus.interface()->servicePid(connection);
    const QDBusReply<uint> uid = bus.interface()->serviceUid(connection);
    return {connection, pid.isValid() ? QString::number(pid.value()) : QStringLiteral("?"),
            uid.isValid() && uid.value() == ::getuid()};
}

// Calls the unique connection that was inspected, not the well-known name: if the name changes
// hands in between, the request cannot reach a process whose user was not checked. Blocks without
// running the event loop.
QDBusMessage ask(QDBusConnection& bus, const Peer& peer, const char* method, int timeoutMs,
                 const QVariantList& arguments = {}) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(peer.connection, QLatin1String(kObjectPath), QLatin1String(kBusInterface),
                                       QLatin1String(method));
    call.setArguments(arguments);
    return bus.call(call, QDBus::Block, timeoutMs);
}

bool answered(const QDBusMessage& reply) {
    return reply.type() == QDBusMessage::ReplyMessage;
}

bool noAnswer(const QDBusMessage& reply) {
    return reply.errorName() == QDBusError::errorString(QDBusError::NoReply) ||
           reply.errorName() == QDBusError::errorString(QDBusError::Timeout);
}

const char* methodFor(Request request) {
    switch (request) {
    case Request::ToggleDictation: return "ToggleDictation";
    case Request::DictationPress: return "DictationPress";
    case Request::DictationRelease: return "DictationRelease";
    case Request::Palette: return "OpenPalette";
    case Request::RunCommand: return "RunCommand";
    // Anything not listed becomes Quit, so a new request that main forwards needs a case of its
    // own here, or it would end the running Parlex.
    default: return "Quit";
    }
}

// Compares unique connection names, so a new Parlex that takes the name at once still counts as
// the old one being gone. Asks the bus every 50 ms and blocks the thread meanwhile.
bool waitUntilGone(QDBusConnection& bus, const QString& connection, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (currentOwner(bus) == connection) {
        if (deadline.hasExpired()) return false;
        QThread::msleep(50);
    }
    return true;
}

}  // namespace

Claim claimInstance(RemoteControl& control, Language language) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return {Claim::NoBus, message(Message::NoSessionBusAtStart, language)};
    // Served before the name is taken, so that a request arriving right after finds it.
    bus.registerObject(QLatin1String(kObjectPath), &control, QDBusConnection::ExportAllSlots);

    for (int attempt = 0; attempt < kClaimAttempts; ++attempt) {
        // Without queueing, a taken name is reported at once instead of leaving this process in
        // line for it; without replacement, a later start cannot take the name away.
        const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> taken = bus.interface()->registerService(
            kName, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
        if (!taken.isValid()) return {Claim::Refused, message(Message::NameRefused, language)};
        if (taken.value() == QDBusConnectionInterface::ServiceRegistered) return {Claim::Claimed, {}};

        const QString owner = currentOwner(bus);
        if (owner.isEmpty()) continue;  // it has just let go of the name
        const Peer peer = inspect(bus, owner);
        if (!peer.sameUser) return {Claim::Refused, message(Message::ForeignOwner, language).arg(peer.pid)};
        const QDBusMessage reply = ask(bus, peer, "Show", kShowAnswerMs);
        if (answered(reply)) return {Claim::Forwarded, {}};
        // Checked before the error is looked at: a call also fails when its receiver exits, and
        // that should lead to another attempt, not a refusal.
        if (currentOwner(bus) != owner) {
            // The Parlex asked has ended meanwhile: take its place.
            QThread::msleep(100);
            continue;
        }
        if (noAnswer(reply)) return {Claim::Refused, message(Message::NotAnswering, language).arg(peer.pid)};
        return {Claim::Refused, message(Message::ForeignOwner, language).arg(peer.pid)};
    }
    // Reached when the name changed hands or came free during each of the kClaimAttempts rounds.
    return {Claim::Refused, message(Message::NameRefused, language)};
}

// Giving up the name is what ends the wait in waitUntilGone for a --quit elsewhere, so it belongs
// after the application has been torn down, as main does it.
void releaseInstance() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    bus.unregisterService(kName);
    bus.unregisterObject(QLatin1String(kObjectPath));
}

RemoteOutcome sendToRunning(const CommandLine& line, Language language) {
    const Request request = line.request;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return {1, message(Message::NoSessionBus, language)};
    const QString owner = currentOwner(bus);
    if (owner.isEmpty()) return {1, message(Message::NotRunning, language)};
    const Peer peer = inspect(bus, owner);
    if (!peer.sameUser) return {1, message(Message::ForeignOwner, language).arg(peer.pid)};

    const bool quitting = request == Request::Quit;
    const QVariantList arguments = request == Request::RunCommand ? QVariantList{line.commandId} : QVariantList{};
    // Quit is answered by the host itself and gets the shorter limit; the others may have to wait
    // for the page.
    const QDBusMessage reply = ask(bus, peer, methodFor(request), quitting ? kShowAnswerMs : kRequestAnswerMs, arguments);
    if (answered(reply)) {
        // The answer says only that Quit was accepted; success is reported once the owner has let
        // go of the name.
        if (quitting && !waitUntilGone(bus, owner, kQuitMs)) return {1, message(Message::StillRunning, language)};
        return {0, {}};
    }
    if (currentOwner(bus) != owner) {
        // It ended during the call: what --quit asked for, too late for anything else.
        return quitting ? RemoteOutcome{0, {}} : RemoteOutcome{1, message(Message::NotRunning, language)};
    }
    if (reply.errorName() == QLatin1String(kNotReadyError)) return {1, message(Message::NotReady, language)};
    if (noAnswer(reply)) return {1, message(Message::NotAnswering, language).arg(peer.pid)};
    return {1, message(Message::ForeignOwner, language).arg(peer.pid)};
}

}  // namespace parlex::host
