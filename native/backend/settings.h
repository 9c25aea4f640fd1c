#pragma once

#include <QHash>
#include <QHostAddress>
#include <QProcessEnvironment>
#include <QString>
#include <optional>
#include <variant>

namespace parlex::backend {

inline constexpr const char* kDefaultBaseUrl = "https://api.openai.com/v1";
inline constexpr const char* kDefaultTranscribeModel = "whisper-1";
inline constexpr const char* kDefaultChatModel = "gpt-4o-mini";
inline constexpr const char* kDefaultListen = "127.0.0.1:3210";
// The app gives up on a call after 120 s; the server answers with its own message before that.
inline constexpr double kDefaultTimeoutSeconds = 110;

struct ListenAddress {
    QHostAddress host;
    quint16 port = 0;
};

struct Settings {
    QString baseUrl;  // without a trailing slash
    QString apiKey;   // may be empty: services on this machine often need none
    QString transcribeModel;
    QString chatModel;
    ListenAddress listen;
    double timeoutSeconds = kDefaultTimeoutSeconds;
};

// Setting values by their file name (base_url, api_key, transcribe_model, chat_model, listen,
// upstream_timeout), as one source gives them.
using SettingValues = QHash<QString, QString>;

// Reads the settings file: `name = value` lines, `#` or `;` comment lines, section headers
// ignored, values optionally in double quotes. An unknown name or a line without `=` is an error
// naming its line.
std::variant<SettingValues, QString> parseSettingsFile(const QString& text);

// The settings the environment sets, under the names every OpenAI-compatible client uses plus
// Parlex's own; empty variables count as unset.
SettingValues settingsFromEnvironment(const QProcessEnvironment& environment);

// The address to listen on, checked: one that is not loopback is refused unless `allowRemote`.
std::variant<ListenAddress, QString> resolveListen(const QString& text, bool allowRemote);

// "HOST:PORT" with an IPv4 address, "[IPv6]:PORT" or "localhost:PORT"; port 0 takes a free port.
std::variant<ListenAddress, QString> parseListenAddress(const QString& text);

// Merges the sources (command line over environment over file over defaults) and checks every
// value. A listen address that is not loopback is refused unless `allowRemote`.
std::variant<Settings, QString> resolveSettings(const SettingValues& file, const SettingValues& environment,
                                                const std::optional<QString>& listenArgument, bool allowRemote);

// A hint for calls that cannot work: the public service with no key set.
std::optional<QString> missingKeyHint(const Settings& settings, const QString& settingsFilePath);

// The settings the server works with, or why it has none: a settings file that cannot be read or
// parsed, or a value that cannot be used.
struct SettingsState {
    std::optional<Settings> settings;
    QString problem;  // names the file; empty when `settings` is set
};

// The state a settings file's text (nullopt: the file could not be read, `fileProblem` says why)
// gives with the environment's values, listening on `listenText` (already checked).
SettingsState settingsState(const QString& path, const std::optional<QString>& fileText, const QString& fileProblem,
                            const SettingValues& environment, const QString& listenText, bool allowRemote);

// Whether calls can reach a service: settings that work, and a key unless it is not the public
// service (services on this machine often need none).
bool configured(const SettingsState& state);

// The text of a new settings file: every setting commented out with its default.
QString settingsFileTemplate();

}  // namespace parlex::backend
