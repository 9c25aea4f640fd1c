#include "portal_global_shortcuts.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QList>
#include <algorithm>
#include <cstdio>

#include "portal_trigger.h"

namespace parlex::os {

namespace {

const QString kPortal = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kGlobalShortcuts = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");
constexpr int kProbeTimeoutMs = 5000;
// The pages let go of every shortcut and take them again one call at a time, and at start more than
// once as their settings arrive: bind once they are done. Each binding may show the desktop's dialog.
constexpr int kSettleMs = 1000;

// One shortcut as the portal takes and gives them: (sa{sv}), its id and its options.
struct PortalShortcut {
    QString id;
    QVariantMap options;
};

}  // namespace
}  // namespace parlex::os

Q_DECLARE_METATYPE(parlex::os::PortalShortcut)

namespace parlex::os {

namespace {

QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut) {
    argument.beginStructure();
    argument << shortcut.id << shortcut.options;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut) {
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.options;
    argument.endStructure();
    return argument;
}

void registerTypes() {
    static const bool registered = [] {
        qDBusRegisterMetaType<PortalShortcut>();
        qDBusRegisterMetaType<QList<PortalShortcut>>();
        return true;
    }();
    (void)registered;
}

// A map argument of a received message, whatever form the bus library left it in.
QVariantMap mapOf(const QVariant& value) {
    if (value.canConvert<QDBusArgument>()) return qdbus_cast<QVariantMap>(value.value<QDBusArgument>());
    return value.toMap();
}

QString pathOf(const QVariant& value) {
    if (value.canConvert<QDBusObjectPath>()) return value.value<QDBusObjectPath>().path();
    return value.toString();
}

}  // namespace

std::unique_ptr<PortalGlobalShortcuts> PortalGlobalShortcuts::open() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return nullptr;
    QDBusMessage get = QDBusMessage::createMethodCall(kPortal, kPortalPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << kGlobalShortcuts << QStringLiteral("version");
    // The interface's version is there only where the portal offers global shortcuts.
    if (bus.call(get, QDBus::Block, kProbeTimeoutMs).type() != QDBusMessage::ReplyMessage) return nullptr;
    const QDBusReply<QString> owner = bus.interface()->serviceOwner(kPortal);
    if (!owner.isValid() || owner.value().isEmpty()) return nullptr;
    return std::unique_ptr<PortalGlobalShortcuts>(new PortalGlobalShortcuts(bus, owner.value()));
}

PortalGlobalShortcuts::PortalGlobalShortcuts(QDBusConnection bus, QString portal)
    : bus_(std::move(bus)), portal_(std::move(portal)) {
    registerTypes();
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    connect(&settle_, &QTimer::timeout, this, &PortalGlobalShortcuts::bindSettled);
    // Subscribed by the portal's unique name, so another program's signal of the same name is not heard.
    bus_.connect(portal_, kPortalPath, kGlobalShortcuts, QStringLiteral("Activated"), this,
                 SLOT(onActivated(QDBusMessage)));
    bus_.connect(portal_, kPortalPath, kGlobalShortcuts, QStringLiteral("Deactivated"), this,
                 SLOT(onDeactivated(QDBusMessage)));
}

PortalGlobalShortcuts::~PortalGlobalShortcuts() {
    closeSession();
}

std::optional<GrabFailure> PortalGlobalShortcuts::bind(const KeyChord& chord, const std::string& name) {
    if (name.empty()) return GrabFailure::Unavailable;
    const auto trigger = portalTrigger(chord);
    if (!trigger) return GrabFailure::NoKey;
    if (std::ranges::any_of(wanted_, [&](const Binding& b) { return b.chord == chord; })) return std::nullopt;
    const QString text = QString::fromStdString(*trigger);
    // The trigger names the chord: the same chord keeps its id from one run to the next.
    wanted_.push_back({chord, text, QString::fromStdString(name), text});
    settle_.start();
    return std::nullopt;
}

void PortalGlobalShortcuts::unbind(const KeyChord& chord) {
    const auto found = std::ranges::find_if(wanted_, [&](const Binding& b) { return b.chord == chord; });
    if (found == wanted_.end()) return;
    wanted_.erase(found);
    settle_.start();
}

void PortalGlobalShortcuts::bindSettled() {
    if (busy_ || wanted_ == bound_) return;
    busy_ = true;
    closeSession();
    if (wanted_.empty()) {
        bound_.clear();
        busy_ = false;
        return;
    }
    createSession();
}

void PortalGlobalShortcuts::createSession() {
    const QString token = QStringLiteral("parlex_session%1").arg(++tokens_);
    request(QStringLiteral("CreateSession"), {QVariantMap{{QStringLiteral("session_handle_token"), token}}},
            [this](unsigned code, const QVariantMap& results) {
                session_ = code == 0 ? pathOf(results.value(QStringLiteral("session_handle"))) : QString();
                if (session_.isEmpty()) {
                    std::fprintf(stderr, "warning: the desktop portal made no session for Parlex's shortcuts\n");
                    busy_ = false;
                    if (outcome_) {
                        for (const Binding& binding : wanted_) outcome_(binding.chord, {GrabFailure::Failed, {}});
                    }
                    return;
                }
                bindShortcuts();
            });
}

void PortalGlobalShortcuts::bindShortcuts() {
    QList<PortalShortcut> shortcuts;
    for (const Binding& binding : wanted_) {
        shortcuts.append({binding.id,
                          {{QStringLiteral("description"), binding.description},
                           {QStringLiteral("preferred_trigger"), binding.trigger}}});
    }
    const std::vector<Binding> asked = wanted_;
    request(QStringLiteral("BindShortcuts"),
            {QVariant::fromValue(QDBusObjectPath(session_)), QVariant::fromValue(shortcuts), QString(), QVariantMap()},
            [this, asked](unsigned code, const QVariantMap& results) {
                // Asked once: a refusal (the user cancelled the desktop's dialog) is not asked again
                // until the shortcuts change.
                if (code != 0) std::fprintf(stderr, "warning: the desktop did not bind Parlex's shortcuts\n");
                bound_ = asked;
                busy_ = false;
                tell(asked, code, results);
                if (wanted_ != bound_) bindSettled();
            });
}

// The answer names the shortcuts the desktop bound, each with the keys it bound them to
// (trigger_description), which may differ from the preferred ones.
void PortalGlobalShortcuts::tell(const std::vector<Binding>& asked, unsigned code, const QVariantMap& results) {
    if (!outcome_) return;
    QList<PortalShortcut> bound;
    const QVariant shortcuts = results.value(QStringLiteral("shortcuts"));
    if (code == 0 && shortcuts.canConvert<QDBusArgument>()) {
        bound = qdbus_cast<QList<PortalShortcut>>(shortcuts.value<QDBusArgument>());
    }
    for (const Binding& binding : asked) {
        const auto found = std::ranges::find_if(bound, [&](const PortalShortcut& s) { return s.id == binding.id; });
        if (found == bound.end()) {
            outcome_(binding.chord, {GrabFailure::Refused, {}});
            continue;
        }
        outcome_(binding.chord, {std::nullopt, found->options.value(QStringLiteral("trigger_description")).toString().toStdString()});
    }
}

void PortalGlobalShortcuts::closeSession() {
    if (session_.isEmpty()) return;
    // To the portal that made the session: one that has ended took its sessions with it, and is not
    // started again for this.
    bus_.call(QDBusMessage::createMethodCall(portal_, session_, QStringLiteral("org.freedesktop.portal.Session"),
                                             QStringLiteral("Close")),
              QDBus::NoBlock);
    session_.clear();
}

// Calls a method whose answer comes later, as the Response signal of the request object that the
// handle token names: subscribed to before the call, so that no answer comes before we listen.
void PortalGlobalShortcuts::request(const QString& method, QVariantList arguments, Answer answer) {
    const QString token = QStringLiteral("parlex%1").arg(++tokens_);
    QString sender = bus_.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    const QString path = kPortalPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
    QVariantMap options = arguments.last().toMap();
    options.insert(QStringLiteral("handle_token"), token);
    arguments.last() = options;

    pending_[path] = std::move(answer);
    bus_.connect(portal_, path, kRequest, QStringLiteral("Response"), this, SLOT(onResponse(QDBusMessage)));
    QDBusMessage call = QDBusMessage::createMethodCall(kPortal, kPortalPath, kGlobalShortcuts, method);
    call.setArguments(arguments);
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, path, method](QDBusPendingCallWatcher* done) {
        done->deleteLater();
        if (!done->isError()) return;
        std::fprintf(stderr, "warning: the desktop portal refused %s: %s\n", qPrintable(method),
                     qPrintable(done->error().message()));
        const auto found = pending_.find(path);
        if (found == pending_.end()) return;
        const Answer failed = std::move(found->second);
        pending_.erase(found);
        bus_.disconnect(portal_, path, kRequest, QStringLiteral("Response"), this, SLOT(onResponse(QDBusMessage)));
        failed(2, {});
    });
}

void PortalGlobalShortcuts::onResponse(const QDBusMessage& message) {
    const auto found = pending_.find(message.path());
    if (found == pending_.end() || message.service() != portal_) return;
    const Answer answer = std::move(found->second);
    pending_.erase(found);
    bus_.disconnect(portal_, message.path(), kRequest, QStringLiteral("Response"), this,
                    SLOT(onResponse(QDBusMessage)));
    const QVariantList arguments = message.arguments();
    if (arguments.size() < 2) return answer(2, {});
    answer(arguments.at(0).toUInt(), mapOf(arguments.at(1)));
}

void PortalGlobalShortcuts::onActivated(const QDBusMessage& message) { deliver(message, true); }

void PortalGlobalShortcuts::onDeactivated(const QDBusMessage& message) { deliver(message, false); }

void PortalGlobalShortcuts::deliver(const QDBusMessage& message, bool pressed) {
    const QVariantList arguments = message.arguments();
    if (message.service() != portal_ || arguments.size() < 2 || session_.isEmpty()) return;
    if (pathOf(arguments.at(0)) != session_) return;
    const QString id = arguments.at(1).toString();
    const auto found = std::ranges::find_if(bound_, [&](const Binding& b) { return b.id == id; });
    if (found != bound_.end() && key_) key_(found->chord, pressed);
}

}  // namespace parlex::os
