/*
 * Answers the page's commands about the local backend, either through the user's systemd manager
 * over D-Bus or by writing a login entry and launching the program directly. The operations ask
 * manager() afresh which way applies, so the choice is not cached and may change between calls.
 * They return nothing on success and a message on failure; registerCommands turns that into a
 * bridge outcome and, after a success, reads the state again to send it. listen_ is fixed at
 * construction, and the handlers that change something refuse first when it is empty, because
 * setAtLogin and start dereference it.
 */
#include "host/backend_service.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QUrl>

#include "backend/settings.h"
#include "backend/settings_file.h"
#include "shell/autostart.h"

namespace parlex::host {

namespace {

// The calls block the calling thread, and this limit applies to each one: unitActiveState, which
// makes two, can wait twice as long.
constexpr int kBusTimeoutMs = 5000;

// The user's systemd manager on the session bus. Calls never start a service: where no manager
// runs, the bus answers at once that nobody owns its name.
struct SystemdAnswer {
    // The default is a failure; values has meaning only when ok is true, and error only when it is
    // false.
    bool ok = false;
    QList<QVariant> values;
    QString error;
};

SystemdAnswer callSystemd(const QString& path, const QString& interface, const QString& method, const QList<QVariant>& args) {
    QDBusMessage message =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.systemd1"), path, interface, method);
    message.setArguments(args);
    message.setAutoStartService(false);
    const QDBusMessage reply = QDBusConnection::sessionBus().call(message, QDBus::Block, kBusTimeoutMs);
    // Error replies, timeouts and a missing bus connection all end here, so callers need to test
    // only ok.
    if (reply.type() != QDBusMessage::ReplyMessage) return {false, {}, reply.errorMessage()};
    return {true, reply.arguments(), {}};
}

SystemdAnswer callManager(const char* method, const QList<QVariant>& args = {}) {
    return callSystemd(QStringLiteral("/org/freedesktop/systemd1"), QStringLiteral("org.freedesktop.systemd1.Manager"),
                       QLatin1String(method), args);
}

const QString kUnit = QLatin1String(kBackendUnit);

// Nothing comes back both when no manager answers and when the manager reports an error for the
// unit; manager() takes either as the sign to fall back. A disabled unit still yields a string,
// "disabled", and so counts as known.
std::optional<QString> unitFileState() {
    const SystemdAnswer answer = callManager("GetUnitFileState", {kUnit});
    if (!answer.ok || answer.values.isEmpty()) return std::nullopt;
    return answer.values.first().toString();
}

std::optional<QString> unitActiveState() {
    // LoadUnit gives the unit's object path even when the unit is not in memory yet, as happens to
    // one that is stopped and unused; the property is then read from that path.
    const SystemdAnswer unit = callManager("LoadUnit", {kUnit});
    if (!unit.ok || unit.values.isEmpty()) return std::nullopt;
    const SystemdAnswer property =
        callSystemd(unit.values.first().value<QDBusObjectPath>().path(), QStringLiteral("org.freedesktop.DBus.Properties"),
                    QStringLiteral("Get"), {QStringLiteral("org.freedesktop.systemd1.Unit"), QStringLiteral("ActiveState")});
    if (!property.ok || property.values.isEmpty()) return std::nullopt;
    // Properties.Get wraps its result in a D-Bus variant, so the string has to be unwrapped twice.
    return property.values.first().value<QDBusVariant>().variant().toString();
}

// Converts an answer to the convention of the operations: nothing for success, otherwise "what:
// error".
std::optional<QString> failure(const SystemdAnswer& answer, const QString& what) {
    if (answer.ok) return std::nullopt;
    return QStringLiteral("%1: %2").arg(what, answer.error);
}

std::optional<QString> setUnitEnabled(bool enabled) {
    // The first false asks for a lasting change instead of one that ends at reboot; the second,
    // which only enabling takes, keeps conflicting links from being replaced.
    const SystemdAnswer changed = enabled ? callManager("EnableUnitFiles", {QStringList{kUnit}, false, false})
                                          : callManager("DisableUnitFiles", {QStringList{kUnit}, false});
    if (auto problem = failure(changed, QStringLiteral("the user manager did not change %1").arg(kUnit))) return problem;
    // Enabling changes links on disk, which the manager takes into account only after a reload.
    return failure(callManager("Reload"), QStringLiteral("the user manager did not reload its units"));
}

// The manager answers once the start job is queued, so success does not mean the program is up
// yet. "replace" lets this job displace a conflicting one still waiting.
std::optional<QString> startUnit() {
    return failure(callManager("StartUnit", {kUnit, QStringLiteral("replace")}),
                   QStringLiteral("the user manager did not start %1").arg(kUnit));
}

}  // namespace

LocalBackend::LocalBackend(const QString& backendUrl, QString executable, QString loginFolder)
    : listen_(localBackendListen(backendUrl)), executable_(std::move(executable)), loginFolder_(std::move(loginFolder)) {}

QString LocalBackend::loginEntryFile() const {
    return loginFolder_ + QLatin1Char('/') + QLatin1String(kBackendLoginEntry);
}

// The unit listens where parlex-backend listens by default; a Parlex built for another address on
// this machine starts its backend itself, on that address.
ServiceManager LocalBackend::manager() const {
    // An empty listen_ also differs from the default, so a hosted backend never reaches the bus.
    // The comparison is on text: another spelling of the same address counts as different.
    if (listen_ != QLatin1String(backend::kDefaultListen)) return ServiceManager::Parlex;
    return unitFileState() ? ServiceManager::Systemd : ServiceManager::Parlex;
}

LocalBackendState LocalBackend::state() const {
    LocalBackendState state;
    state.local = listen_.has_value();
    if (!state.local) return state;
    state.settingsFile = pathForShowing(backend::settingsFilePath(), QDir::homePath());
    state.manager = manager();
    if (state.manager == ServiceManager::Systemd) {
        // The manager is asked again here, and a failure this time leaves atLogin unknown instead
        // of false.
        if (const auto fileState = unitFileState()) state.atLogin = unitStartsAtLogin(*fileState);
        if (const auto activeState = unitActiveState()) state.active = unitRunning(*activeState);
        return state;
    }
    QFile entry(loginEntryFile());
    // No entry means off, while an entry that cannot be opened leaves atLogin unknown. active
    // stays unknown on this path, since the detached process is not tracked.
    if (!entry.exists()) state.atLogin = false;
    else if (entry.open(QIODevice::ReadOnly)) state.atLogin = shell::entryStartsAtLogin(entry.readAll());
    return state;
}

std::optional<QString> LocalBackend::setAtLogin(bool enabled) const {
    if (manager() == ServiceManager::Systemd) return setUnitEnabled(enabled);
    if (!enabled) {
        // A missing entry counts as already off, so turning the switch off twice succeeds.
        if (QFileInfo::exists(loginEntryFile()) && !QFile::remove(loginEntryFile())) {
            return QStringLiteral("%1 cannot be removed").arg(loginEntryFile());
        }
        return std::nullopt;
    }
    if (!QDir().mkpath(loginFolder_)) return QStringLiteral("the folder %1 cannot be created").arg(loginFolder_);
    // QSaveFile writes to a temporary file and puts it in place at commit, so a failed write
    // leaves an earlier entry intact.
    QSaveFile entry(loginEntryFile());
    if (!entry.open(QIODevice::WriteOnly) || entry.write(backendLoginEntry(executable_, *listen_)) < 0 || !entry.commit()) {
        return QStringLiteral("%1 cannot be written").arg(loginEntryFile());
    }
    return std::nullopt;
}

std::optional<QString> LocalBackend::start() const {
    if (manager() == ServiceManager::Systemd) return startUnit();
    const QFileInfo program(executable_);
    if (!program.isFile() || !program.isExecutable()) return QStringLiteral("%1 is not installed").arg(executable_);
    // It outlives Parlex, as it would under the user manager. A backend already listening there
    // stays, and the new one ends at once, unable to listen.
    QProcess process;
    process.setProgram(executable_);
    process.setArguments({QStringLiteral("--listen"), *listen_});
    process.setWorkingDirectory(QDir::homePath());
    // Success means only that the process was launched, not that it listens.
    if (!process.startDetached()) return QStringLiteral("%1 could not be started").arg(executable_);
    return std::nullopt;
}

std::optional<QString> LocalBackend::openSettingsFolder() const {
    // The file is made from its template when the backend has not run yet, so that there is
    // something to edit, readable by the user only.
    const QString path = backend::settingsFilePath();
    const backend::SettingsFileText file = backend::readOrCreateSettingsFile(path);
    // On failure, text carries the reason instead of the file's content.
    if (!file.ok) return file.text;
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()))) {
        return QStringLiteral("no program opens folders on this desktop");
    }
    return std::nullopt;
}

void LocalBackend::registerCommands(bridge::CommandBridge& bridge) {
    // Wraps an operation without arguments as a handler. The handlers registered here capture
    // this, so the object has to outlive their use by the bridge.
    const auto answer = [this](std::optional<QString> (LocalBackend::*operation)() const) {
        return [this, operation](const bridge::CheckedArgs&) {
            if (!listen_) return bridge::Outcome::failure(QStringLiteral("this Parlex uses a hosted AI backend"));
            if (const auto problem = (this->*operation)()) return bridge::Outcome::failure(*problem);
            return bridge::Outcome::result(localBackendJson(state()));
        };
    };
    // No check of listen_ is needed here: state() reports a hosted backend as local = false.
    bridge.handle("get_local_backend",
                  [this](const bridge::CheckedArgs&) { return bridge::Outcome::result(localBackendJson(state())); });
    bridge.handle("set_local_backend_at_login", [this](const bridge::CheckedArgs& args) {
        if (!listen_) return bridge::Outcome::failure(QStringLiteral("this Parlex uses a hosted AI backend"));
        const bool enabled = args.value("enabled").toBool();
        if (auto problem = setAtLogin(enabled)) return bridge::Outcome::failure(*problem);
        // Turning the switch off leaves a running backend alone.
        if (enabled) {
            if (auto problem = start()) return bridge::Outcome::failure(*problem);
        }
        return bridge::Outcome::result(localBackendJson(state()));
    });
    bridge.handle("start_local_backend", answer(&LocalBackend::start));
    bridge.handle("open_local_backend_settings", answer(&LocalBackend::openSettingsFolder));
}

}  // namespace parlex::host
