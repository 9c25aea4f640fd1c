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
#include "backend/settings_source.h"
#include "host/app_config.h"

namespace {

// Returns the exit code for main to pass on: 1 by default, 2 for a listen address that is refused.
int fail(const QString& message, int code = 1) {
    std::fprintf(stderr, "parlex-backend: %s\n", qUtf8Printable(message));
    return code;
}

// An IPv6 host gets brackets, so "::1" is shown as "[::1]" and the port after it stays
// distinguishable.
QString hostText(const QHostAddress& host) {
    return host.protocol() == QAbstractSocket::IPv6Protocol ? QLatin1Char('[') + host.toString() + QLatin1Char(']')
                                                           : host.toString();
}

}  // namespace

// Startup runs from the command line to the settings file, the listen address and then the server,
// and a failure on the way ends the program before the event loop starts. The settings source is
// declared before the server and so destroyed after it, which the server's reference to it
// requires.
int main(int argc, char** argv) {
    using namespace parlex;
    QCoreApplication app(argc, argv);
    // Name and version are set before parsing, because the parser's version option prints them.
    QCoreApplication::setApplicationName(QStringLiteral("parlex-backend"));
    QCoreApplication::setApplicationVersion(QLatin1String(host::kVersion));
    // Gives log lines the same prefix that fail() writes by hand.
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
    // Ends the program itself for --help, --version or an unknown option, so in those cases the
    // settings file is neither read nor created.
    parser.process(app);

    const QString path = backend::settingsFilePath();
    const backend::SettingsFileText file = backend::readOrCreateSettingsFile(path);
    // The text field has two roles: the file's content when ok, the reason when not.
    if (!file.ok) return fail(file.text);
    // Where to listen is settled once, at start: from the command line, else the file, else the
    // default. Every other setting is read again when the file changes; a file that cannot be used
    // leaves the server running and saying so, to the app and in its answers.
    QString listenText = QLatin1String(backend::kDefaultListen);
    if (parser.isSet(listen)) {
        // With the option given, the file's text is not parsed here at all.
        listenText = parser.value(listen);
    } else if (const auto values = backend::parseSettingsFile(file.text); values.index() == 0) {
        // The default stays when the file has no "listen" entry, and also when the file does not
        // parse, since this branch is then skipped.
        listenText = std::get<0>(values).value(QStringLiteral("listen"), listenText);
    }
    const auto address = backend::resolveListen(listenText, parser.isSet(allowRemote));
    if (address.index() == 1) return fail(std::get<1>(address), 2);
    const backend::ListenAddress& listenAddress = std::get<0>(address);
    // Only a warning: whether such an address is allowed was settled by resolveListen, which was
    // told about --allow-remote.
    if (!listenAddress.host.isLoopback()) {
        qWarning().noquote() << "listening on an address other machines can reach: anyone who reaches it can use the API key";
    }

    // The environment is captured once here, so a later change to it needs a restart.
    backend::SettingsSource settings(path, backend::settingsFromEnvironment(QProcessEnvironment::systemEnvironment()),
                                     listenText, parser.isSet(allowRemote));
    const backend::SettingsState& state = settings.current();
    backend::ActionServer server(settings, host::appOrigin().toUtf8());
    // Nothing is answered yet: the port is open from here on, but requests are handled only once
    // exec() runs the event loop.
    const auto port = server.start(listenAddress);
    if (port.index() == 1) {
        return fail(QStringLiteral("cannot listen on %1:%2: %3")
                        .arg(hostText(listenAddress.host))
                        .arg(listenAddress.port)
                        .arg(std::get<1>(port)));
    }
    // Unusable settings do not stop the start; the line just says so. The API key appears only as
    // set or not set.
    const QString service =
        state.settings ? QStringLiteral("AI service %1, models %2 and %3, API key %4")
                             .arg(backend::shownAddress(state.settings->baseUrl), state.settings->transcribeModel,
                                  state.settings->chatModel,
                                  state.settings->apiKey.isEmpty() ? QStringLiteral("not set") : QStringLiteral("set"))
                       : QStringLiteral("settings not usable yet");
    // The port comes from start(), not from the requested address. The last arg() call fills both
    // remaining places in one pass, so a percent sign in the service text cannot swallow the path.
    qInfo().noquote() << QStringLiteral("listening on http://%1:%2 for the Parlex app (%3, settings in %4)")
                             .arg(hostText(listenAddress.host))
                             .arg(std::get<0>(port))
                             .arg(service, path);
    return QCoreApplication::exec();
}
