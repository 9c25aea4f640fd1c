#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include "backend/settings.h"

using namespace parlex::backend;

namespace {

Settings resolved(const SettingValues& file, const SettingValues& environment = {},
                  const std::optional<QString>& listen = std::nullopt, bool allowRemote = false) {
    auto result = resolveSettings(file, environment, listen, allowRemote);
    if (auto* problem = std::get_if<QString>(&result)) ADD_FAILURE() << problem->toStdString();
    return std::get<Settings>(result);
}

QString refusal(const SettingValues& file, const std::optional<QString>& listen = std::nullopt, bool allowRemote = false) {
    auto result = resolveSettings(file, {}, listen, allowRemote);
    return std::holds_alternative<QString>(result) ? std::get<QString>(result) : QString();
}

}  // namespace

TEST(SettingsFile, ReadsNamesValuesCommentsAndSections) {
    const auto values = parseSettingsFile(
        "# comment\n; another\n[backend]\n  api_key = \"sk-abc = def\"  \nchat_model=llama-3\r\n\nbase_url = http://h/v1\n");
    ASSERT_TRUE(std::holds_alternative<SettingValues>(values));
    const auto& read = std::get<SettingValues>(values);
    EXPECT_EQ(read.value("api_key"), "sk-abc = def");
    EXPECT_EQ(read.value("chat_model"), "llama-3");
    EXPECT_EQ(read.value("base_url"), "http://h/v1");
    EXPECT_EQ(read.size(), 3);

    EXPECT_EQ(std::get<QString>(parseSettingsFile("api_key = k\nchat-model = x\n")),
              "line 2 names an unknown setting \"chat-model\"");
    EXPECT_EQ(std::get<QString>(parseSettingsFile("\napi_key\n")), "line 2 is not of the form name = value");
}

TEST(SettingsFile, TheTemplateSetsNothingAndParses) {
    const auto values = parseSettingsFile(settingsFileTemplate());
    ASSERT_TRUE(std::holds_alternative<SettingValues>(values));
    EXPECT_TRUE(std::get<SettingValues>(values).isEmpty());
    for (const char* name : {"api_key", "base_url", "transcribe_model", "chat_model", "upstream_timeout", "listen"}) {
        EXPECT_TRUE(settingsFileTemplate().contains(QStringLiteral("# %1 = ").arg(QLatin1String(name)))) << name;
    }
}

TEST(Settings, EnvironmentNamesAndEmptyVariables) {
    QProcessEnvironment environment;
    environment.insert("OPENAI_API_KEY", " sk-env ");
    environment.insert("OPENAI_BASE_URL", "");
    environment.insert("PARLEX_CHAT_MODEL", "m");
    environment.insert("PARLEX_TRANSCRIBE_MODEL", "t");
    environment.insert("PARLEX_UPSTREAM_TIMEOUT", "9");
    const SettingValues values = settingsFromEnvironment(environment);
    EXPECT_EQ(values, (SettingValues{{"api_key", "sk-env"}, {"chat_model", "m"}, {"transcribe_model", "t"}, {"upstream_timeout", "9"}}));
}

// The hosted functions have the same defaults: both suites read them from one table.
TEST(Settings, DefaultsAreThePublicServiceOnLoopback) {
    QFile table(QStringLiteral(PARLEX_SOURCE_DIR "/tests/fixtures/backend-defaults.json"));
    ASSERT_TRUE(table.open(QIODevice::ReadOnly));
    const QJsonObject defaults = QJsonDocument::fromJson(table.readAll()).object();
    const Settings settings = resolved({});
    EXPECT_EQ(settings.baseUrl, defaults.value("baseUrl").toString());
    EXPECT_EQ(settings.apiKey, "");
    EXPECT_EQ(settings.transcribeModel, defaults.value("transcribeModel").toString());
    EXPECT_EQ(settings.chatModel, defaults.value("chatModel").toString());
    EXPECT_EQ(settings.listen.host, QHostAddress(QHostAddress::LocalHost));
    EXPECT_EQ(settings.listen.port, 3210);
    EXPECT_EQ(settings.timeoutSeconds, defaults.value("timeoutSeconds").toDouble());
}

TEST(Settings, EnvironmentWinsOverTheFileAndTheCommandLineOverBoth) {
    const SettingValues file{{"api_key", "sk-file"}, {"chat_model", "file-model"}, {"base_url", "http://file:1/v1/"},
                             {"listen", "127.0.0.1:4000"}, {"upstream_timeout", "30"}};
    const SettingValues environment{{"api_key", "sk-env"}, {"base_url", "http://localhost:8080/v1"}};
    const Settings settings = resolved(file, environment, QStringLiteral("[::1]:0"));
    EXPECT_EQ(settings.apiKey, "sk-env");
    EXPECT_EQ(settings.baseUrl, "http://localhost:8080/v1");
    EXPECT_EQ(settings.chatModel, "file-model");
    EXPECT_EQ(settings.timeoutSeconds, 30);
    EXPECT_EQ(settings.listen.host, QHostAddress(QHostAddress::LocalHostIPv6));
    EXPECT_EQ(settings.listen.port, 0);
    EXPECT_EQ(resolved(file).baseUrl, "http://file:1/v1");
    EXPECT_EQ(resolved(file).listen.port, 4000);
}

TEST(Settings, ListenAddresses) {
    struct Case {
        const char* text;
        const char* host;  // nullptr: refused
        quint16 port;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"127.0.0.1:3210", "127.0.0.1", 3210},
             {"localhost:80", "127.0.0.1", 80},
             {"[::1]:9", "::1", 9},
             {"0.0.0.0:3210", "0.0.0.0", 3210},
             {"127.0.0.1", nullptr, 0},
             {"127.0.0.1:65536", nullptr, 0},
             {"127.0.0.1:port", nullptr, 0},
             {"::1:9", nullptr, 0},
             {"example.org:80", nullptr, 0},
             {":3210", nullptr, 0},
         }) {
        const auto parsed = parseListenAddress(QLatin1String(c.text));
        if (!c.host) {
            EXPECT_TRUE(std::holds_alternative<QString>(parsed)) << c.text;
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<ListenAddress>(parsed)) << c.text;
        EXPECT_EQ(std::get<ListenAddress>(parsed).host, QHostAddress(QLatin1String(c.host))) << c.text;
        EXPECT_EQ(std::get<ListenAddress>(parsed).port, c.port) << c.text;
    }
}

TEST(Settings, AnAddressOtherMachinesReachIsRefusedUnlessAllowed) {
    for (const char* listen : {"0.0.0.0:3210", "192.168.1.20:3210", "[::]:3210"}) {
        EXPECT_TRUE(refusal({}, QLatin1String(listen)).startsWith(QStringLiteral("Refusing to listen on %1").arg(QLatin1String(listen))))
            << listen;
        EXPECT_EQ(refusal({}, QLatin1String(listen), true), "") << listen;
    }
    EXPECT_TRUE(refusal({{"listen", "0.0.0.0:3210"}}).contains("--allow-remote"));
    EXPECT_EQ(refusal({}, QStringLiteral("127.0.0.2:3210")), "");
}

TEST(Settings, BadValuesAreRefusedWithTheirText) {
    EXPECT_EQ(refusal({{"base_url", "ftp://host/v1"}}),
              "The AI service address \"ftp://host/v1\" is not an http or https address such as https://api.openai.com/v1.");
    EXPECT_NE(refusal({{"base_url", "api.openai.com/v1"}}), "");
    EXPECT_NE(refusal({{"base_url", "http://host/v1?x=1"}}), "");
    for (const char* timeout : {"0", "-3", "soon", "7200"}) {
        EXPECT_TRUE(refusal({{"upstream_timeout", timeout}}).startsWith("The upstream time-out")) << timeout;
    }
}

TEST(Settings, MissingKeyHintOnlyForThePublicService) {
    EXPECT_EQ(missingKeyHint(resolved({}), "/home/u/.config/parlex/backend.ini"),
              "No API key is set for https://api.openai.com/v1: set OPENAI_API_KEY in the environment of parlex-backend "
              "or api_key in /home/u/.config/parlex/backend.ini.");
    EXPECT_EQ(missingKeyHint(resolved({{"api_key", "k"}}), "f"), std::nullopt);
    EXPECT_EQ(missingKeyHint(resolved({{"base_url", "http://localhost:8080/v1"}}), "f"), std::nullopt);
}

TEST(Settings, StateOfAFileSaysWhyItCannotBeUsed) {
    const QString path = "/home/u/.config/parlex/backend.ini";
    const auto state = [&](const std::optional<QString>& text, const SettingValues& environment = {}) {
        return settingsState(path, text, "Cannot read /home/u/.config/parlex/backend.ini: Permission denied", environment,
                             "127.0.0.1:3210", false);
    };
    struct Case {
        std::optional<QString> text;
        const char* problem;
    };
    const std::vector<Case> refused{
        {std::nullopt, "Cannot read /home/u/.config/parlex/backend.ini: Permission denied"},
        {"api-key = sk-x\n", "/home/u/.config/parlex/backend.ini: line 1 names an unknown setting \"api-key\""},
        {"# set\napi_key\n", "/home/u/.config/parlex/backend.ini: line 2 is not of the form name = value"},
        {"upstream_timeout = soon\n", "The upstream time-out \"soon\" is not a number of seconds between 0 and 3600."},
    };
    for (const Case& c : refused) {
        const SettingsState refusedState = state(c.text);
        EXPECT_FALSE(refusedState.settings.has_value()) << c.problem;
        EXPECT_EQ(refusedState.problem, QLatin1String(c.problem));
        EXPECT_FALSE(configured(refusedState));
    }

    // A problem quotes what it refuses, but never a secret: it goes to the log and to the app.
    const SettingsState secret = state("api_key = sk-proj-7Hq2ZkP9wX4mN8vR\nbase_url = ftp://me:hunter2@host/v1\n");
    EXPECT_EQ(secret.problem,
              "The AI service address \"ftp://host/v1\" is not an http or https address such as https://api.openai.com/v1.");
    EXPECT_EQ(state("base_url = sk-proj-7Hq2ZkP9wX4mN8vR\n").problem,
              "The AI service address \"[redacted]\" is not an http or https address such as https://api.openai.com/v1.");

    // The listen address is the one the server started with, whatever the file says now.
    const SettingsState usable = state("listen = 127.0.0.1:9999\nchat_model = local\n");
    ASSERT_TRUE(usable.settings.has_value()) << usable.problem.toStdString();
    EXPECT_EQ(usable.settings->listen.port, 3210);
    EXPECT_EQ(usable.settings->chatModel, "local");
    EXPECT_EQ(usable.problem, "");
}

TEST(Settings, ConfiguredWithAKeyOrAServiceThatNeedsNone) {
    struct Case {
        SettingValues file;
        SettingValues environment;
        bool configured;
    };
    const std::vector<Case> cases{
        {{}, {}, false},
        {{{"api_key", "sk-abc"}}, {}, true},
        {{}, {{"api_key", "sk-env"}}, true},
        {{{"base_url", "http://localhost:8080/v1"}}, {}, true},
        {{{"base_url", "https://api.openai.com/v1/"}}, {}, false},
    };
    for (const Case& c : cases) {
        SettingsState state{std::get<Settings>(resolveSettings(c.file, c.environment, std::nullopt, false)), {}};
        EXPECT_EQ(configured(state), c.configured) << c.file.value("base_url").toStdString();
    }
}
