// parlex-backend: the Parlex app's AI actions served on this machine, forwarded to any
// OpenAI-compatible speech and chat service.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QProcessEnvironment>
#include <cstdio>

#include "backend/action_server.h"
#include "backend/openai_protocol.h"
#include "backend/settings.h"
#include "backend/settings_file.h"
#include "host/app_config.h"

namespace {

int fail(const QString& message, int code = 1) {
    std::fprintf(stderr, "parlex-backend: %s\n", qUtf8Printable(message));
    return code;
}

QString hostText(const QHostAddress& host) {
    return host.protocol() == QAbstractSocket::IPv6Protocol ? QLatin1Char('[') + host.toString() + QLatin1Char(']')
                                                           : host.toString();
}

}  // namespace

int main(int argc, char** argv) {
    using namespace parlex;
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("parlex-backend"));
    QCoreApplication::setApplicationVersion(QLatin1String(host::kVersion));
    qSetMessagePattern(QStringLiteral("parlex-backend: %{message}"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Serves the Parlex app's AI actions (POST /api/action) on this machine and forwards them to an\n"
        "OpenAI-compatible speech and chat service. Settings come from the environment (OPENAI_API_KEY,\n"
        "OPENAI_BASE_URL, PARLEX_TRANSCRIBE_MODEL, PARLEX_CHAT_MODEL, PARLEX_UPSTREAM_TIMEOUT) over the file\n"
        "%1.").arg(backend::settingsFilePath()));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption listen(QStringLiteral("listen"),
                                    QStringLiteral("Address to listen on (default %1).").arg(QLatin1String(backend::kDefaultListen)),
                                    QStringLiteral("HOST:PORT"));
    const QCommandLineOption allowRemote(QStringLiteral("allow-remote"),
                                         QStringLiteral("Accept a listen address that other machines can reach."));
    parser.addOption(listen);
    parser.addOption(allowRemote);
    parser.process(app);

    const QString path = backend::settingsFilePath();
    const backend::SettingsFileText file = backend::readOrCreateSettingsFile(path);
    if (!file.ok) return fail(file.text);
    const auto fileValues = backend::parseSettingsFile(file.text);
    if (fileValues.index() == 1) return fail(QStringLiteral("%1: %2").arg(path, std::get<1>(fileValues)));
    const auto resolved = backend::resolveSettings(
        std::get<0>(fileValues), backend::settingsFromEnvironment(QProcessEnvironment::systemEnvironment()),
        parser.isSet(listen) ? std::optional<QString>(parser.value(listen)) : std::nullopt, parser.isSet(allowRemote));
    if (resolved.index() == 1) return fail(std::get<1>(resolved), 2);
    const backend::Settings& settings = std::get<0>(resolved);

    if (std::get<0>(fileValues).contains(QStringLiteral("api_key")) && backend::readableByOthers(path)) {
        qWarning().noquote() << path << "holds the API key and other users can read it: run chmod 600" << path;
    }
    const std::optional<QString> missingKey = backend::missingKeyHint(settings, path);
    if (missingKey) qWarning().noquote() << *missingKey;
    if (!settings.listen.host.isLoopback()) {
        qWarning().noquote() << "listening on an address other machines can reach: anyone who reaches it can use the API key";
    }

    backend::ActionServer server(settings, host::appOrigin().toUtf8(), missingKey);
    const auto port = server.start(settings.listen);
    if (port.index() == 1) {
        return fail(QStringLiteral("cannot listen on %1:%2: %3")
                        .arg(hostText(settings.listen.host))
                        .arg(settings.listen.port)
                        .arg(std::get<1>(port)));
    }
    qInfo().noquote() << QStringLiteral("listening on http://%1:%2 for the Parlex app (AI service %3, models %4 and %5, "
                                        "API key %6, settings in %7)")
                             .arg(hostText(settings.listen.host))
                             .arg(std::get<0>(port))
                             .arg(backend::shownAddress(settings.baseUrl), settings.transcribeModel, settings.chatModel,
                                  settings.apiKey.isEmpty() ? QStringLiteral("not set") : QStringLiteral("set"), path);
    return QCoreApplication::exec();
}
