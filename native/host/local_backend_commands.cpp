/*
 * Decides once, at registration, whether the backend URL points at this machine, and binds the
 * same four command names either way. For a local backend the handlers share one service, and each
 * successful action is answered with the state read again afterwards. For a hosted one no service
 * is made: the query answers that the backend is not local and the other commands fail.
 */
#include "host/local_backend_commands.h"

#include <QDir>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <memory>

namespace parlex::host {

namespace {

QJsonValue maybe(const std::optional<bool>& value) {
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

const QString kHosted = QStringLiteral("this Parlex uses a hosted AI backend");

}  // namespace

std::optional<QString> localBackendListen(const QString& backendUrl) {
    const QUrl url(backendUrl.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("http") || !url.userInfo().isEmpty()) return std::nullopt;
    const QString host = url.host();
    const QHostAddress address(host);
    // QHostAddress parses literal addresses and looks up no names, so "localhost" is compared as
    // text. Any other name counts as hosted, even one that resolves to 127.0.0.1.
    const bool loopback = host == QLatin1String("localhost") || (!address.isNull() && address.isLoopback());
    if (!loopback) return std::nullopt;
    // QUrl::host() returns an IPv6 address without its brackets; they are put back to keep its
    // colons apart from the one before the port.
    const QString shownHost = address.protocol() == QAbstractSocket::IPv6Protocol ? QStringLiteral("[%1]").arg(host) : host;
    return QStringLiteral("%1:%2").arg(shownHost).arg(url.port(80));
}

// With home "/home/me/", "/home/me/conf/x" becomes "~/conf/x". The slash added for the comparison
// keeps "/home/me2/x" unchanged, and the cut leaves that slash in the result. An empty or root
// home shortens nothing, since "~" would then stand for every absolute path.
QString pathForShowing(const QString& path, const QString& home) {
    const QString cleanHome = QDir::cleanPath(home);
    if (cleanHome.isEmpty() || cleanHome == QLatin1String("/")) return path;
    if (path.startsWith(cleanHome + QLatin1Char('/'))) return QLatin1Char('~') + path.mid(cleanHome.size());
    return path;
}

QByteArray localBackendJson(const os::LocalBackendState& state, const QString& home) {
    const QJsonObject answer{
        {"local", true},
        {"manager", state.runner == os::BackendRunner::SessionManager ? "session" : "parlex"},
        {"atLogin", maybe(state.atLogin)},
        {"active", maybe(state.active)},
        {"settingsFile", pathForShowing(QString::fromStdString(state.settingsFile), home)},
    };
    return QJsonDocument(answer).toJson(QJsonDocument::Compact);
}

void registerLocalBackendCommands(bridge::CommandBridge& bridge, os::DesktopPlatform& platform, const QString& backendUrl,
                                  const QString& executable) {
    const std::optional<QString> listen = localBackendListen(backendUrl);
    if (!listen) {
        bridge.handle("get_local_backend", [](const bridge::CheckedArgs&) { return bridge::Outcome::result(R"({"local":false})"); });
        for (const char* name : {"set_local_backend_at_login", "start_local_backend", "open_local_backend_settings"}) {
            bridge.handle(name, [](const bridge::CheckedArgs&) { return bridge::Outcome::failure(kHosted, QStringLiteral("unavailable")); });
        }
        return;
    }
    // Shared because several handlers copy the pointer: the service lives until the last of them
    // is dropped.
    std::shared_ptr<os::LocalBackendService> service = platform.makeLocalBackendService(listen->toStdString(), executable.toStdString());
    // Common ending of the local commands: a problem becomes a failure, and no problem means
    // reading the service's state anew.
    const auto answer = [service](const std::optional<std::string>& problem) {
        if (problem) return bridge::Outcome::failure(QString::fromStdString(*problem));
        return bridge::Outcome::result(localBackendJson(service->read(), QDir::homePath()));
    };
    bridge.handle("get_local_backend", [answer](const bridge::CheckedArgs&) { return answer(std::nullopt); });
    bridge.handle("set_local_backend_at_login", [service, answer](const bridge::CheckedArgs& args) {
        const bool enabled = args.value("enabled").toBool();
        std::optional<std::string> problem = service->setAtLogin(enabled);
        // Starts only when turning on and only after the setting was accepted, so a problem with
        // the setting is reported instead of being overwritten by one from start().
        if (!problem && enabled) problem = service->start();
        return answer(problem);
    });
    bridge.handle("start_local_backend", [service, answer](const bridge::CheckedArgs&) { return answer(service->start()); });
    bridge.handle("open_local_backend_settings",
                  [service, answer](const bridge::CheckedArgs&) { return answer(service->openSettingsFolder()); });
}

}  // namespace parlex::host
