/*
 * Runs the local AI backend in one of two ways: through the user's systemd manager over D-Bus, or
 * as a detached process with an XDG login entry. runner() makes that choice anew in read,
 * setAtLogin and start, so it follows whether the manager answers at that moment. Results of bus
 * calls travel up as SystemdAnswer; failure() and text() turn them into the optional error string
 * of the service's methods, where null means success. The bus calls block their caller.
 */
#include "platform/linux/user_unit_backend.h"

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
#include "platform/linux/xdg_autostart.h"

namespace parlex::os {

namespace {

// Limit for one blocking call, not for a whole operation: under the user manager read() makes up
// to four (one in runner(), one for the file state, two for the active state), so it could block
// for about 20 seconds.
constexpr int kBusTimeoutMs = 5000;

// The user's systemd manager on the session bus. Calls never start a service: where no manager
// runs, the bus answers at once that nobody owns its name.
struct SystemdAnswer {
    bool ok = false;
    QList<QVariant> values;
    QString error;
};

// Anything but a normal reply, be it an error from the manager, a missing manager or a timeout,
// becomes ok = false with the bus's message. Callers still check that values is not empty before
// taking the first one.
SystemdAnswer callSystemd(const QString& path, const QString& interface, const QString& method, const QList<QVariant>& args) {
    QDBusMessage message =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.systemd1"), path, interface, method);
    message.setArguments(args);
    message.setAutoStartService(false);
    const QDBusMessage reply = QDBusConnection::sessionBus().call(message, QDBus::Block, kBusTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage) return {false, {}, reply.errorMessage()};
    return {true, reply.arguments(), {}};
}

SystemdAnswer callManager(const char* method, const QList<QVariant>& args = {}) {
    return callSystemd(QStringLiteral("/org/freedesktop/systemd1"), QStringLiteral("org.freedesktop.systemd1.Manager"),
                       QLatin1String(method), args);
}

const QString kUnit = QLatin1String(kBackendUnit);

// Null when the call fails, whether no manager answers or the manager reports an error for the
// unit. runner() relies on this to tell whether the manager can run the backend.
std::optional<QString> unitFileState() {
    const SystemdAnswer answer = callManager("GetUnitFileState", {kUnit});
    if (!answer.ok || answer.values.isEmpty()) return std::nullopt;
    return answer.values.first().toString();
}

std::optional<QString> unitActiveState() {
    // LoadUnit returns the unit's object path and loads the unit if needed, so a unit that is not
    // in the manager's memory can be asked about too. It does not start it.
    const SystemdAnswer unit = callManager("LoadUnit", {kUnit});
    if (!unit.ok || unit.values.isEmpty()) return std::nullopt;
    const SystemdAnswer property =
        callSystemd(unit.values.first().value<QDBusObjectPath>().path(), QStringLiteral("org.freedesktop.DBus.Properties"),
                    QStringLiteral("Get"), {QStringLiteral("org.freedesktop.systemd1.Unit"), QStringLiteral("ActiveState")});
    if (!property.ok || property.values.isEmpty()) return std::nullopt;
    // Properties.Get wraps its result in a D-Bus variant, hence the two unwrappings before the
    // string.
    return property.values.first().value<QDBusVariant>().variant().toString();
}

std::optional<QString> failure(const SystemdAnswer& answer, const QString& what) {
    if (answer.ok) return std::nullopt;
    return QStringLiteral("%1: %2").arg(what, answer.error);
}

std::optional<QString> setUnitEnabled(bool enabled) {
    // The first false asks for a lasting change instead of one that ends at reboot. The second,
    // for enabling only, tells the manager not to replace conflicting links.
    const SystemdAnswer changed = enabled ? callManager("EnableUnitFiles", {QStringList{kUnit}, false, false})
                                          : callManager("DisableUnitFiles", {QStringList{kUnit}, false});
    if (auto problem = failure(changed, QStringLiteral("the user manager did not change %1").arg(kUnit))) return problem;
    // Enabling and disabling change links on disk; the reload makes the manager take them into
    // account. A failure here is reported although the links have already changed.
    return failure(callManager("Reload"), QStringLiteral("the user manager did not reload its units"));
}

std::optional<QString> startUnit() {
    // The manager replies once the start job is queued, so success does not mean that the backend
    // is already running. The "replace" mode lets this job displace a conflicting queued one.
    return failure(callManager("StartUnit", {kUnit, QStringLiteral("replace")}),
                   QStringLiteral("the user manager did not start %1").arg(kUnit));
}

std::optional<std::string> text(const std::optional<QString>& problem) {
    if (!problem) return std::nullopt;
    return problem->toStdString();
}

// Under the user manager only listen_ matters, and only for choosing the runner; executable_ and
// loginFolder_ serve the case where Parlex starts the backend itself.
class UserUnitBackend : public LocalBackendService {
public:
    UserUnitBackend(QString listen, QString executable, QString loginFolder)
        : listen_(std::move(listen)), executable_(std::move(executable)), loginFolder_(std::move(loginFolder)) {}

    LocalBackendState read() override {
        LocalBackendState state;
        state.settingsFile = backend::settingsFilePath().toStdString();
        state.runner = runner();
        if (state.runner == BackendRunner::SessionManager) {
            // The manager may stop answering after runner() has asked it. The field concerned then
            // keeps its initial value instead of taking a made-up one.
            if (const auto fileState = unitFileState()) state.atLogin = unitStartsAtLogin(*fileState);
            if (const auto activeState = unitActiveState()) state.active = unitRunning(*activeState);
            return state;
        }
        QFile entry(loginEntryFile());
        // A missing entry surely means off, but one that exists and cannot be opened leaves
        // atLogin at its initial value. This branch never sets active, since no manager is there
        // to tell.
        if (!entry.exists()) state.atLogin = false;
        else if (entry.open(QIODevice::ReadOnly)) state.atLogin = entryStartsAtLogin(entry.readAll());
        return state;
    }

    std::optional<std::string> setAtLogin(bool enabled) override {
        if (runner() == BackendRunner::SessionManager) return text(setUnitEnabled(enabled));
        if (!enabled) {
            // An entry that is already absent counts as success, so switching off twice gives no
            // error.
            if (QFileInfo::exists(loginEntryFile()) && !QFile::remove(loginEntryFile())) {
                return QStringLiteral("%1 cannot be removed").arg(loginEntryFile()).toStdString();
            }
            return std::nullopt;
        }
        if (!QDir().mkpath(loginFolder_)) return QStringLiteral("the folder %1 cannot be created").arg(loginFolder_).toStdString();
        QSaveFile entry(loginEntryFile());
        // QSaveFile writes to a temporary file and puts it in place at commit(), so a failed open
        // or write leaves an earlier entry as it was. The order of the tests matters: commit() is
        // reached only after a successful write.
        if (!entry.open(QIODevice::WriteOnly) || entry.write(backendLoginEntry(executable_, listen_)) < 0 || !entry.commit()) {
            return QStringLiteral("%1 cannot be written").arg(loginEntryFile()).toStdString();
        }
        return std::nullopt;
    }

    std::optional<std::string> start() override {
        if (runner() == BackendRunner::SessionManager) return text(startUnit());
        const QFileInfo program(executable_);
        // Checked first so that a missing program gets its own message, apart from a launch that
        // fails.
        if (!program.isFile() || !program.isExecutable()) return QStringLiteral("%1 is not installed").arg(executable_).toStdString();
        // It outlives Parlex, as it would under the user manager. A backend already listening there
        // stays, and the new one ends at once, unable to listen.
        QProcess process;
        process.setProgram(executable_);
        process.setArguments({QStringLiteral("--listen"), listen_});
        process.setWorkingDirectory(QDir::homePath());
        // Success means the process was launched, not that it listens yet. Being detached, it is
        // not ended when the local QProcess is destroyed.
        if (!process.startDetached()) return QStringLiteral("%1 could not be started").arg(executable_).toStdString();
        return std::nullopt;
    }

    std::optional<std::string> openSettingsFolder() override {
        // The file is made from its template when the backend has not run yet, so that there is
        // something to edit, readable by the user only.
        const QString path = backend::settingsFilePath();
        const backend::SettingsFileText file = backend::readOrCreateSettingsFile(path);
        if (!file.ok) return file.text.toStdString();
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()))) {
            return std::string("no program opens folders on this desktop");
        }
        return std::nullopt;
    }

private:
    // The unit listens where parlex-backend listens by default; a Parlex built for another address on
    // this machine starts its backend itself, on that address.
    BackendRunner runner() const {
        // Tested before the bus is asked, so another address costs no blocking call.
        if (listen_ != QLatin1String(backend::kDefaultListen)) return BackendRunner::Parlex;
        // Any state the manager reports counts, even "disabled": the switch must be able to enable
        // a unit that is currently off.
        return unitFileState() ? BackendRunner::SessionManager : BackendRunner::Parlex;
    }

    QString loginEntryFile() const { return loginFolder_ + QLatin1Char('/') + QLatin1String(kBackendLoginEntry); }

    QString listen_;
    QString executable_;
    QString loginFolder_;
};

}  // namespace

// The two-argument arg() fills both places in one pass. With chained calls, a "%2" inside the
// executable's path could be taken for the second place.
QByteArray backendLoginEntry(const QString& executable, const QString& listen) {
    return QStringLiteral(
               "[Desktop Entry]\n"
               "Type=Application\n"
               "Name=Parlex AI backend\n"
               "Comment=Serves Parlex's dictation and commands on this computer\n"
               "Comment[fr]=Sert la dictée et les commandes de Parlex sur cet ordinateur\n"
               "Comment[es]=Sirve el dictado y los comandos de Parlex en este equipo\n"
               "Exec=%1 --listen %2\n"
               "Terminal=false\n"
               "NoDisplay=true\n"
               "X-GNOME-Autostart-enabled=true\n")
        .arg(execArgument(executable), execArgument(listen))
        .toUtf8();
}

// "enabled-runtime" is an enablement that lasts until reboot. Every other state, such as
// "disabled" or "static", gives false.
bool unitStartsAtLogin(const QString& unitFileState) {
    return unitFileState == QLatin1String("enabled") || unitFileState == QLatin1String("enabled-runtime");
}

// "activating" counts so that a backend still starting up is not shown as stopped; "inactive",
// "failed" and "deactivating" give false.
bool unitRunning(const QString& activeState) {
    return activeState == QLatin1String("active") || activeState == QLatin1String("activating") ||
           activeState == QLatin1String("reloading");
}

std::unique_ptr<LocalBackendService> makeUserUnitBackend(const QString& listen, const QString& executable,
                                                         const QString& loginFolder) {
    return std::make_unique<UserUnitBackend>(listen, executable, loginFolder);
}

}  // namespace parlex::os
