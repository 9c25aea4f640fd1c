/*
 * Holds the decisions and text building behind the local backend, without touching the bus or any
 * file, so results follow from the arguments alone. The configured address becomes a listen
 * address, which goes into the login entry; systemd's state strings become booleans, and the
 * collected state becomes JSON.
 */
#include "host/backend_service_rules.h"

#include <QDir>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include "shell/autostart.h"

namespace parlex::host {

namespace {

QJsonValue maybe(const std::optional<bool>& value) {
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

}  // namespace

std::optional<QString> localBackendListen(const QString& backendUrl) {
    const QUrl url(backendUrl.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("http") || !url.userInfo().isEmpty()) return std::nullopt;
    const QString host = url.host();
    const QHostAddress address(host);
    const bool loopback = host == QLatin1String("localhost") || (!address.isNull() && address.isLoopback());
    if (!loopback) return std::nullopt;
    // QUrl::host() returns an IPv6 address without brackets; they go back on to keep its colons
    // apart from the port's.
    const QString shownHost = address.protocol() == QAbstractSocket::IPv6Protocol ? QStringLiteral("[%1]").arg(host) : host;
    return QStringLiteral("%1:%2").arg(shownHost).arg(url.port(80));
}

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
        .arg(shell::execArgument(executable), shell::execArgument(listen))
        .toUtf8();
}

// "enabled-runtime" lasts until reboot but counts as on; other states, such as "static", count as
// off.
bool unitStartsAtLogin(const QString& unitFileState) {
    return unitFileState == QLatin1String("enabled") || unitFileState == QLatin1String("enabled-runtime");
}

bool unitRunning(const QString& activeState) {
    return activeState == QLatin1String("active") || activeState == QLatin1String("activating") ||
           activeState == QLatin1String("reloading");
}

QString pathForShowing(const QString& path, const QString& home) {
    const QString cleanHome = QDir::cleanPath(home);
    if (cleanHome.isEmpty() || cleanHome == QLatin1String("/")) return path;
    // The slash is part of the match: with home "/home/user", "/home/user/a" becomes "~/a" while
    // "/home/user2/a" stays whole.
    if (path.startsWith(cleanHome + QLatin1Char('/'))) return QLatin1Char('~') + path.mid(cleanHome.size());
    return path;
}

QByteArray localBackendJson(const LocalBackendState& state) {
    if (!state.local) return QJsonDocument(QJsonObject{{"local", false}}).toJson(QJsonDocument::Compact);
    const QJsonObject answer{
        {"local", true},
        {"manager", state.manager == ServiceManager::Systemd ? "systemd" : "parlex"},
        {"atLogin", maybe(state.atLogin)},
        {"active", maybe(state.active)},
        {"settingsFile", state.settingsFile},
    };
    return QJsonDocument(answer).toJson(QJsonDocument::Compact);
}

}  // namespace parlex::host
