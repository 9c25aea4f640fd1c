/*
 * Turns the text of the settings file and the process environment into one checked Settings value,
 * or into a message saying why that fails. Both sources become maps keyed by the file's setting
 * names, so resolveSettings can merge them value by value and check the result. settingsState runs
 * that chain for a whole file text and strips secrets from its problems. Functions returning a
 * variant hold the result at index 0 and the message at index 1. Nothing here reads the disk; the
 * text is passed in.
 */
#include "backend/settings.h"

#include <QStringList>
#include <QUrl>
#include <array>
#include <utility>

#include "backend/openai_protocol.h"

namespace parlex::backend {

namespace {

// File name and environment variable of every setting.
constexpr std::array<std::pair<const char*, const char*>, 6> kSettingNames{{
    {"base_url", "OPENAI_BASE_URL"},
    {"api_key", "OPENAI_API_KEY"},
    {"transcribe_model", "PARLEX_TRANSCRIBE_MODEL"},
    {"chat_model", "PARLEX_CHAT_MODEL"},
    {"upstream_timeout", "PARLEX_UPSTREAM_TIMEOUT"},
    {"listen", nullptr},
}};

// The match is exact and case-sensitive. A new setting needs a row in kSettingNames, or
// parseSettingsFile refuses the files that use it.
bool isKnownSetting(const QString& name) {
    for (const auto& [fileName, variable] : kSettingNames) {
        if (name == QLatin1String(fileName)) return true;
    }
    return false;
}

// Strips one enclosing pair of quotes and handles no escapes, so inner quotes stay. The size check
// keeps a value that is a single quote character from counting as both ends of a pair.
QString unquoted(const QString& value) {
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"'))) {
        return value.mid(1, value.size() - 2);
    }
    return value;
}

// An empty value counts as unset at each level, so "chat_model =" in the file still yields the
// default.
QString pick(const QString& name, const SettingValues& environment, const SettingValues& file, const char* fallback) {
    if (const QString value = environment.value(name); !value.isEmpty()) return value;
    if (const QString value = file.value(name); !value.isEmpty()) return value;
    return QLatin1String(fallback);
}

// The address without its trailing slashes, when it is an http or https address.
std::optional<QString> checkedBaseUrl(const QString& text) {
    // Strict parsing rejects a malformed address, where the tolerant mode would try to repair it.
    const QUrl url(text, QUrl::StrictMode);
    const bool web = url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
    // Request paths are appended to this text, so a query or fragment would swallow them.
    if (!url.isValid() || !web || url.host().isEmpty() || url.hasQuery() || url.hasFragment()) return std::nullopt;
    QString base = url.toString(QUrl::FullyEncoded);
    while (base.endsWith(QLatin1Char('/'))) base.chop(1);
    return base;
}

}  // namespace

// Stops at the first bad line and then returns only its message, dropping the values already read.
// When a name appears twice, the later line wins, because insert replaces the earlier value.
std::variant<SettingValues, QString> parseSettingsFile(const QString& text) {
    SettingValues values;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Trimming also removes the carriage return of files with Windows line endings.
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char(';'))) continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) continue;
        // Only the first equals sign separates, so a value may contain more of them. A # after the
        // value is part of it, as comments are recognised only at the start of a line.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0) return QStringLiteral("line %1 is not of the form name = value").arg(i + 1);
        const QString name = line.left(equals).trimmed();
        if (!isKnownSetting(name)) return QStringLiteral("line %1 names an unknown setting \"%2\"").arg(i + 1).arg(name);
        // Trimming comes before unquoting, so spaces inside the quotes survive.
        values.insert(name, unquoted(line.mid(equals + 1).trimmed()));
    }
    return values;
}

SettingValues settingsFromEnvironment(const QProcessEnvironment& environment) {
    SettingValues values;
    for (const auto& [fileName, variable] : kSettingNames) {
        // The listen setting has no environment variable, and its null entry must not reach the
        // lookup below.
        if (!variable) continue;
        const QString value = environment.value(QLatin1String(variable)).trimmed();
        if (!value.isEmpty()) values.insert(QLatin1String(fileName), value);
    }
    return values;
}

std::variant<ListenAddress, QString> parseListenAddress(const QString& text) {
    const QString invalid = QStringLiteral("The listen address \"%1\" is not of the form 127.0.0.1:3210.").arg(text);
    // The last colon separates the port, since an IPv6 host has colons of its own: "[::1]:3210"
    // splits into "[::1]" and 3210.
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    // Covers both a missing colon (-1) and an empty host (0).
    if (colon <= 0) return invalid;
    QString host = text.left(colon);
    bool portOk = false;
    const uint port = text.mid(colon + 1).toUInt(&portOk);
    if (!portOk || port > 65535) return invalid;
    // Brackets are required around IPv6: "::1:3210" would split into "::1" and 3210, but it is
    // ambiguous and refused by the next branch.
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']'))) host = host.mid(1, host.size() - 2);
    else if (host.contains(QLatin1Char(':'))) return invalid;
    ListenAddress address;
    address.port = static_cast<quint16>(port);
    // localhost maps to the IPv4 loopback address without a name lookup. Other host names are
    // refused, because setAddress accepts only literal addresses.
    if (host == QLatin1String("localhost")) {
        address.host = QHostAddress(QHostAddress::LocalHost);
    } else if (!address.host.setAddress(host)) {
        return invalid;
    }
    return address;
}

// Checks in a fixed order (address, time-out, listen address) and reports only the first failure.
// Keys and model names are taken as they are.
std::variant<Settings, QString> resolveSettings(const SettingValues& file, const SettingValues& environment,
                                                const std::optional<QString>& listenArgument, bool allowRemote) {
    Settings settings;

    const QString baseText = pick(QStringLiteral("base_url"), environment, file, kDefaultBaseUrl);
    const std::optional<QString> base = checkedBaseUrl(baseText);
    if (!base) {
        return QStringLiteral("The AI service address \"%1\" is not an http or https address such as %2.")
            .arg(baseText, QLatin1String(kDefaultBaseUrl));
    }
    settings.baseUrl = *base;
    settings.apiKey = pick(QStringLiteral("api_key"), environment, file, "");
    settings.transcribeModel = pick(QStringLiteral("transcribe_model"), environment, file, kDefaultTranscribeModel);
    settings.chatModel = pick(QStringLiteral("chat_model"), environment, file, kDefaultChatModel);

    const QString timeoutText = pick(QStringLiteral("upstream_timeout"), environment, file, "");
    if (!timeoutText.isEmpty()) {
        bool ok = false;
        const double seconds = timeoutText.toDouble(&ok);
        // Zero is refused and 3600 is still accepted. Without a value, the default already in
        // Settings stays.
        if (!ok || seconds <= 0 || seconds > 3600) {
            return QStringLiteral("The upstream time-out \"%1\" is not a number of seconds between 0 and 3600.")
                .arg(timeoutText);
        }
        settings.timeoutSeconds = seconds;
    }

    // The empty map in place of the environment keeps listen to two sources: the argument, then
    // the file.
    const QString listenText = listenArgument.value_or(pick(QStringLiteral("listen"), {}, file, kDefaultListen));
    const auto listen = resolveListen(listenText, allowRemote);
    if (listen.index() == 1) return std::get<1>(listen);
    settings.listen = std::get<0>(listen);
    return settings;
}

std::variant<ListenAddress, QString> resolveListen(const QString& text, bool allowRemote) {
    const auto listen = parseListenAddress(text);
    if (listen.index() == 1) return listen;
    if (!std::get<0>(listen).host.isLoopback() && !allowRemote) {
        return QStringLiteral(
                   "Refusing to listen on %1: it is not a loopback address, and anyone who can reach it could use "
                   "the API key. Pass --allow-remote to accept connections from other machines.")
            .arg(text);
    }
    return listen;
}

namespace {

// Compares the host alone, so the path of the address does not matter. An empty key is accepted
// for any other host.
bool needsKey(const Settings& settings) {
    return settings.apiKey.isEmpty() && QUrl(settings.baseUrl).host() == QLatin1String("api.openai.com");
}

}  // namespace

std::optional<QString> missingKeyHint(const Settings& settings, const QString& settingsFilePath) {
    if (!needsKey(settings)) return std::nullopt;
    return QStringLiteral(
               "No API key is set for %1: set OPENAI_API_KEY in the environment of parlex-backend or api_key in %2.")
        .arg(settings.baseUrl, settingsFilePath);
}

// Passes listenText on as the command-line argument, so the file's own listen value has no effect
// here, though its name is still parsed.
SettingsState settingsState(const QString& path, const std::optional<QString>& fileText, const QString& fileProblem,
                            const SettingValues& environment, const QString& listenText, bool allowRemote) {
    // A problem quotes the values it refuses, and goes to the log and the app: never with a secret.
    if (!fileText) return {std::nullopt, withoutSecrets(fileProblem, {})};
    const auto values = parseSettingsFile(*fileText);
    if (const auto* problem = std::get_if<QString>(&values)) {
        return {std::nullopt, withoutSecrets(QStringLiteral("%1: %2").arg(path, *problem), {})};
    }
    const SettingValues& file = std::get<SettingValues>(values);
    const auto resolved = resolveSettings(file, environment, listenText, allowRemote);
    if (const auto* problem = std::get_if<QString>(&resolved)) {
        // A failed resolve leaves no Settings to take the key from, so it is looked up again in
        // the same order: environment, then file.
        return {std::nullopt, withoutSecrets(*problem, environment.value(QStringLiteral("api_key"), file.value(QStringLiteral("api_key"))))};
    }
    return {std::get<Settings>(resolved), {}};
}

// The first test guards the dereference in the second.
bool configured(const SettingsState& state) {
    return state.settings && !needsKey(*state.settings);
}

// Every line is blank or starts with #, so parsing the untouched template gives no values and the
// defaults apply. The first arg call fills %1 to %3 together; each later one fills the lowest
// number left, so the order of the calls must match the numbering. Both uses of %5 are filled at
// once.
QString settingsFileTemplate() {
    return QStringLiteral(
        "# Settings of parlex-backend, the local AI backend of Parlex.\n"
        "# Remove the # in front of a setting to use it. The environment variables OPENAI_API_KEY,\n"
        "# OPENAI_BASE_URL, PARLEX_TRANSCRIBE_MODEL, PARLEX_CHAT_MODEL and PARLEX_UPSTREAM_TIMEOUT win\n"
        "# over this file, and --listen over the listen setting. A change to this file takes effect at\n"
        "# the next call from Parlex, except listen, which takes effect when the server starts again.\n"
        "\n"
        "# The key of the speech and chat service (kept in this file, readable only by you).\n"
        "# api_key = \n"
        "\n"
        "# Any OpenAI-compatible service: the public API, a speech server or a language model server\n"
        "# on this machine (for example http://localhost:8080/v1).\n"
        "# base_url = %1\n"
        "\n"
        "# transcribe_model = %2\n"
        "# chat_model = %3\n"
        "\n"
        "# Seconds a call to the service may take.\n"
        "# upstream_timeout = %4\n"
        "\n"
        "# Where this server listens: Parlex calls it at %5, unless it was built for another address.\n"
        "# listen = %5\n")
        .arg(QLatin1String(kDefaultBaseUrl), QLatin1String(kDefaultTranscribeModel), QLatin1String(kDefaultChatModel))
        .arg(kDefaultTimeoutSeconds)
        .arg(QLatin1String(kDefaultListen));
}

}  // namespace parlex::backend
