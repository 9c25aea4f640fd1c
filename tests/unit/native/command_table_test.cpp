#include <gtest/gtest.h>

#include <QJsonDocument>

#include "bridge/command_bridge.h"
#include "bridge/command_table.h"
#include "windows/window_shapes.h"

using namespace parlex::bridge;

namespace {

QJsonObject object(const char* json) {
    return QJsonDocument::fromJson(json).object();
}

}  // namespace

TEST(CommandTable, HoldsTheNineteenCommands) {
    EXPECT_EQ(commandTable().size(), 19u);
    EXPECT_NE(findCommand("emit_dictation_state"), nullptr);
    EXPECT_EQ(findCommand("Insert_Text"), nullptr);
}

struct ArgCase {
    const char* command;
    const char* args;
    const char* errorPart;  // nullptr when the arguments are accepted
};

class ArgumentChecking : public testing::TestWithParam<ArgCase> {};

TEST_P(ArgumentChecking, AcceptsOrNamesArgumentAndCommand) {
    const ArgCase c = GetParam();
    const auto checked = checkArguments(*findCommand(c.command), object(c.args));
    if (!c.errorPart) {
        EXPECT_TRUE(std::holds_alternative<CheckedArgs>(checked)) << std::get<QString>(checked).toStdString();
        return;
    }
    ASSERT_TRUE(std::holds_alternative<QString>(checked));
    const QString error = std::get<QString>(checked);
    EXPECT_TRUE(error.contains(c.errorPart)) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("`%1`").arg(c.command))) << error.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ArgumentChecking,
    testing::Values(ArgCase{"insert_text", R"({"text":"a"})", "`strategy`"},
                    ArgCase{"insert_text", R"({"text":"a","strategy":"auto","extra":1})", nullptr},
                    ArgCase{"insert_text", R"({"text":1,"strategy":"auto"})", "`text`"},
                    ArgCase{"write_clipboard", R"({"text":null})", "`text`"},
                    ArgCase{"prepare_main_window", R"({"focus":true})", nullptr},
                    ArgCase{"prepare_main_window", R"({"focus":true,"width":null,"height":600})", nullptr},
                    ArgCase{"prepare_main_window", R"({"focus":true,"width":"980"})", "`width`"},
                    ArgCase{"prepare_main_window", R"({"width":980})", "`focus`"},
                    ArgCase{"emit_dictation_state", R"({"state":{"active":true,"level":0.5}})", nullptr},
                    ArgCase{"emit_dictation_state", R"({"state":{"active":true}})", "level"},
                    ArgCase{"emit_dictation_state", R"({"state":{"level":0}})", "active"},
                    ArgCase{"emit_dictation_state", R"({"state":{"active":true,"level":0,"stage":1}})", "stage"},
                    ArgCase{"emit_dictation_state", R"({"state":[true]})", "`state`"},
                    ArgCase{"set_tray_labels", R"({"showLabel":"a","quitLabel":"b"})", "`tooltip`"}));

TEST(CommandBridge, AnswersEnvelopes) {
    CommandBridge bridge;
    bridge.handle("read_clipboard", [](const CheckedArgs&) { return Outcome::result(jsonString("é\"\n")); });
    EXPECT_EQ(bridge.call("read_clipboard", "{}"), QByteArray(R"({"ok":"é\"\n"})"));
    EXPECT_EQ(bridge.call("read_clipboard", ""), QByteArray(R"({"ok":"é\"\n"})"));
    EXPECT_EQ(bridge.call("nope", "{}"), QByteArray(R"({"error":"unknown command `nope`"})"));
    EXPECT_TRUE(bridge.call("read_clipboard", "{oops").contains("expected a JSON object"));
    EXPECT_TRUE(bridge.call("get_active_context", "{}").contains("not available yet"));
}

TEST(DictationState, KeepsMemberOrderAndNulls) {
    const QJsonObject state = object(R"({"error":null,"stage":"polishing","level":0.25,"active":true})");
    EXPECT_EQ(parlex::windows::dictationStateJson(state),
              QByteArray(R"({"active":true,"level":0.25,"stage":"polishing","error":null})"));
}
