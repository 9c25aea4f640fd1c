#include "kglobalaccel_shortcuts.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QKeySequence>
#include <QList>
#include <algorithm>
#include <cstdio>

#include "kde_key_codes.h"
#include "platform/linux/portal_trigger.h"

namespace parlex::os {

namespace {

const QString kService = QStringLiteral("org.kde.kglobalaccel");
const QString kPath = QStringLiteral("/kglobalaccel");
const QString kInterface = QStringLiteral("org.kde.KGlobalAccel");
const QString kComponentInterface = QStringLiteral("org.kde.kglobalaccel.Component");
const QString kComponent = QStringLiteral("parlex");
const QString kComponentName = QStringLiteral("Parlex");
constexpr int kCallTimeoutMs = 3000;
// setShortcut's flags: the keys are the action's defaults; the action is there (its program runs).
constexpr uint kIsDefault = 1;
constexpr uint kSetPresent = 2;

void registerTypes() {
    static const bool registered = [] {
        qDBusRegisterMetaType<QList<int>>();
        return true;
    }();
    (void)registered;
}

}  // namespace

std::unique_ptr<KGlobalAccelShortcuts> KGlobalAccelShortcuts::open() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return nullptr;
    const QDBusReply<QString> owner = bus.interface()->serviceOwner(kService);
    if (!owner.isValid() || owner.value().isEmpty()) return nullptr;
    return std::unique_ptr<KGlobalAccelShortcuts>(new KGlobalAccelShortcuts(bus, owner.value()));
}

KGlobalAccelShortcuts::KGlobalAccelShortcuts(QDBusConnection bus, QString service)
    : bus_(std::move(bus)), service_(std::move(service)) {
    registerTypes();
    // KDE's settings (or another program) gave one of Parlex's actions other keys.
    bus_.connect(service_, kPath, kInterface, QStringLiteral("yourShortcutsChanged"), this, SLOT(onKeysChanged(QDBusMessage)));
}

KGlobalAccelShortcuts::~KGlobalAccelShortcuts() {
    for (const Binding& binding : bound_) {
        QDBusMessage call = QDBusMessage::createMethodCall(service_, kPath, kInterface, QStringLiteral("setInactive"));
        call << actionOf(binding, QString());
        bus_.call(call, QDBus::NoBlock);
    }
}

// The action's id as the service takes it: component, action, and their names in the user's language.
QStringList KGlobalAccelShortcuts::actionOf(const Binding& binding, const QString& name) const {
    return {kComponent, binding.id, kComponentName, name.isEmpty() ? binding.id : name};
}

std::optional<GrabFailure> KGlobalAccelShortcuts::bind(const KeyChord& chord, const std::string& name) {
    if (std::ranges::any_of(bound_, [&](const Binding& b) { return b.chord == chord; })) return std::nullopt;
    const auto code = kdeKeyCode(chord);
    const auto id = portalTrigger(chord);
    if (!code || !id) return GrabFailure::NoKey;
    const Binding binding{chord, QString::fromStdString(*id)};
    const QStringList action = actionOf(binding, QString::fromStdString(name));

    QDBusMessage registration = QDBusMessage::createMethodCall(service_, kPath, kInterface, QStringLiteral("doRegister"));
    registration << action;
    if (bus_.call(registration, QDBus::Block, kCallTimeoutMs).type() != QDBusMessage::ReplyMessage) return GrabFailure::Failed;
    const QList<int> keys{*code};
    QDBusMessage defaults = QDBusMessage::createMethodCall(service_, kPath, kInterface, QStringLiteral("setShortcut"));
    defaults << action << QVariant::fromValue(keys) << kIsDefault;
    bus_.call(defaults, QDBus::Block, kCallTimeoutMs);
    // The answer is the keys now in effect: the user's own choice in KDE's settings where there is one,
    // none where another program holds the chord.
    QDBusMessage set = QDBusMessage::createMethodCall(service_, kPath, kInterface, QStringLiteral("setShortcut"));
    set << action << QVariant::fromValue(keys) << kSetPresent;
    const QDBusReply<QList<int>> inEffect = bus_.call(set, QDBus::Block, kCallTimeoutMs);
    if (!inEffect.isValid()) return GrabFailure::Failed;
    if (inEffect.value().isEmpty() || inEffect.value().front() == 0) {
        QDBusMessage drop = QDBusMessage::createMethodCall(service_, kPath, kInterface, QStringLiteral("unRegister"));
        drop << action;
        bus_.call(drop, QDBus::NoBlock);
        return GrabFailure::Taken;
    }

    if (componentPath_.isEmpty()) {
        QDBusMessage component = QDBusMessage::createMethodCall(service_, kPath, kInterface, QStringLiteral("getComponent"));
        component << kComponent;
        const QDBusReply<QDBusObjectPath> path = bus_.call(component, QDBus::Block, kCallTimeoutMs);
        if (!path.isValid()) return GrabFailure::Failed;
        componentPath_ = path.value().path();
        // Subscribed by the service's unique name, so another program's signal of the same name is not heard.
        bus_.connect(service_, componentPath_, kComponentInterface, QStringLiteral("globalShortcutPressed"), this,
                     SLOT(onPressed(QDBusMessage)));
        bus_.connect(service_, componentPath_, kComponentInterface, QStringLiteral("globalShortcutReleased"), this,
                     SLOT(onReleased(QDBusMessage)));
    }
    bound_.push_back(binding);
    QList<QKeySequence> keysInEffect;
    for (const int key : inEffect.value()) keysInEffect.append(QKeySequence(key));
    tellKeys(chord, keysInEffect);
    return std::nullopt;
}

// The keys in effect, in the toolkit's words for them ("Ctrl+Shift+Space").
void KGlobalAccelShortcuts::tellKeys(const KeyChord& chord, const QList<QKeySequence>& keys) {
    if (!outcome_) return;
    QStringList names;
    for (const QKeySequence& key : keys) {
        if (!key.isEmpty()) names.append(key.toString(QKeySequence::NativeText));
    }
    if (names.isEmpty()) {
        outcome_(chord, {GrabFailure::Refused, {}});
    } else {
        outcome_(chord, {std::nullopt, names.join(QStringLiteral(", ")).toStdString()});
    }
}

void KGlobalAccelShortcuts::onKeysChanged(const QDBusMessage& message) {
    const QVariantList arguments = message.arguments();
    if (message.service() != service_ || arguments.size() < 2) return;
    const QStringList action = arguments.at(0).toStringList();
    if (action.size() < 2 || action.at(0) != kComponent) return;
    const auto found = std::ranges::find_if(bound_, [&](const Binding& b) { return b.id == action.at(1); });
    if (found == bound_.end()) return;
    // The keys as key sequences, a(ai): each the codes of its one to four key combinations.
    QList<QKeySequence> keys;
    const QDBusArgument sequences = arguments.at(1).value<QDBusArgument>();
    sequences.beginArray();
    while (!sequences.atEnd()) {
        QList<int> combinations;
        sequences.beginStructure();
        sequences >> combinations;
        sequences.endStructure();
        keys.append(QKeySequence(combinations.value(0), combinations.value(1), combinations.value(2), combinations.value(3)));
    }
    sequences.endArray();
    tellKeys(found->chord, keys);
}

void KGlobalAccelShortcuts::unbind(const KeyChord& chord) {
    const auto found = std::ranges::find_if(bound_, [&](const Binding& b) { return b.chord == chord; });
    if (found == bound_.end()) return;
    QDBusMessage call = QDBusMessage::createMethodCall(service_, kPath, kInterface, QStringLiteral("unRegister"));
    call << actionOf(*found, QString());
    bus_.call(call, QDBus::NoBlock);
    bound_.erase(found);
}

void KGlobalAccelShortcuts::onPressed(const QDBusMessage& message) { deliver(message, true); }

void KGlobalAccelShortcuts::onReleased(const QDBusMessage& message) { deliver(message, false); }

void KGlobalAccelShortcuts::deliver(const QDBusMessage& message, bool pressed) {
    const QVariantList arguments = message.arguments();
    if (message.service() != service_ || arguments.size() < 2 || arguments.at(0).toString() != kComponent) return;
    const auto found = std::ranges::find_if(bound_, [&](const Binding& b) { return b.id == arguments.at(1).toString(); });
    if (found == bound_.end() || found->held == pressed) return;
    found->held = pressed;
    if (key_) key_(found->chord, pressed);
}

}  // namespace parlex::os
