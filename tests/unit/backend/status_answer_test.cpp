#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include "backend/status_answer.h"

using namespace parlex::backend;

namespace {

SettingsState stateOf(const SettingValues& file) {
    return {std::get<Settings>(resolveSettings(file, {}, std::nullopt, false)), {}};
}

QByteArray text(const QJsonObject& value) {
    return QJsonDocument(value).toJson(QJsonDocument::Compact);
}

}  // namespace

TEST(StatusAnswer, NamesTheServiceByItsHostOnly) {
    for (const auto& [base, host] : std::vector<std::pair<const char*, const char*>>{
             {"https://api.openai.com/v1", "api.openai.com"},
             {"http://127.0.0.1:8080/v1", "127.0.0.1:8080"},
             {"https://user:secret@llm.example:8443/v1", "llm.example:8443"},
             {"http://[::1]:9000/v1", "[::1]:9000"},
         }) {
        EXPECT_EQ(serviceHost(base), QLatin1String(host)) << base;
    }
}

TEST(StatusAnswer, SaysWhatIsSetUpAndNeverTheKeyOrTheAddress) {
    const QString key = "sk-proj-7Hq2ZkP9wX4mN8vR";
    const SettingsState withKey =
        stateOf({{"api_key", key}, {"base_url", "https://user:hunter2@llm.example:8443/v1"}, {"chat_model", "local-chat"}});
    const QJsonObject answer = statusValue(withKey, true, std::nullopt);
    EXPECT_EQ(answer, (QJsonObject{{"configured", true},
                                   {"host", "llm.example:8443"},
                                   {"transcribeModel", "whisper-1"},
                                   {"chatModel", "local-chat"},
                                   {"lastCallSucceeded", true},
                                   {"settingsProblem", QJsonValue::Null}}));
    for (const char* secret : {"sk-proj", "hunter2", "user:", "/v1"}) EXPECT_FALSE(text(answer).contains(secret)) << secret;

    const QJsonObject fresh = statusValue(stateOf({}), std::nullopt, std::nullopt);
    EXPECT_EQ(fresh.value("configured"), false);
    EXPECT_EQ(fresh.value("host"), "api.openai.com");
    EXPECT_TRUE(fresh.value("lastCallSucceeded").isNull());
    EXPECT_FALSE(fresh.contains("check"));
}

TEST(StatusAnswer, ASettingsProblemNamesNoServiceNorModels) {
    const SettingsState broken{std::nullopt, "/home/u/.config/parlex/backend.ini: line 3 names an unknown setting \"x\""};
    const QJsonObject answer = statusValue(broken, std::nullopt, std::nullopt);
    EXPECT_EQ(answer.value("configured"), false);
    EXPECT_TRUE(answer.value("host").isNull());
    EXPECT_TRUE(answer.value("chatModel").isNull());
    EXPECT_EQ(answer.value("settingsProblem").toString(), broken.problem);
}

TEST(StatusAnswer, ACheckSaysHowTheCallWent) {
    const SettingsState state = stateOf({{"api_key", "k"}});
    const QJsonObject ok = statusValue(state, true, Outcome{true, "OK"}).value("check").toObject();
    EXPECT_EQ(ok, (QJsonObject{{"ok", true}, {"problem", QJsonValue::Null}, {"httpStatus", QJsonValue::Null}}));
    const Outcome refused{false, "The AI service answered HTTP 401 Unauthorized.", Problem::Unauthorized, 401};
    const QJsonObject failed = statusValue(state, false, refused).value("check").toObject();
    EXPECT_EQ(failed, (QJsonObject{{"ok", false}, {"problem", "unauthorized"}, {"httpStatus", 401}}));

    const CompleteCall call = checkCall();
    EXPECT_EQ(call.messages.size(), 1);
    EXPECT_EQ(call.messages[0].toObject().value("role"), "user");
}
