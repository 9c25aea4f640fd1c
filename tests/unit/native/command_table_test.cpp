/*
 * Checks the contract between the pages and the host: which commands and events exist, which
 * arguments are accepted, and what the answers look like. `checkArguments` gives either the
 * checked arguments or an error text, and `CommandBridge` runs the same check before it hands a
 * call to its handler and wraps the outcome in a JSON envelope. The cases are tables of JSON
 * strings, so a new command mostly means a new row. The last test covers the JSON written for the
 * dictation state.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <algorithm>
#include <vector>

#include "bridge/command_bridge.h"
#include "bridge/command_table.h"
#include "windows/window_shapes.h"

using namespace parlex::bridge;

namespace {

QJsonObject object(const char* json) {
    // Text that does not parse becomes an empty object, so a typing slip in a row shows up as
    // missing arguments.
    return QJsonDocument::fromJson(json).object();
}

// `completeArgs` has to be accepted as it stands, because the test makes its bad inputs by
// spoiling one argument of it at a time.
struct RequiredArgsCase {
    const char* command;
    const char* completeArgs;  // every argument the command takes, well formed
    std::vector<const char*> required;
};

// Names the command in a failure, since the struct would otherwise be printed as raw bytes.
void PrintTo(const RequiredArgsCase& c, std::ostream* out) { *out << c.command; }

// Every command that takes arguments, with the ones it cannot run without (a replacement taken as
// empty when its text is missing would delete the user's selection).
const std::vector<RequiredArgsCase> kRequiredArgs = {
    {"insert_text", R"({"text":"a","strategy":"auto"})", {"text", "strategy"}},
    {"replace_selected_text", R"({"text":"a","strategy":"auto"})", {"text", "strategy"}},
    {"write_clipboard", R"({"text":"a"})", {"text"}},
    {"activate_app", R"({"appIdentifier":"/usr/bin/gedit"})", {"appIdentifier"}},
    {"check_permission", R"({"kind":"microphone"})", {"kind"}},
    {"request_permission", R"({"kind":"microphone"})", {"kind"}},
    {"set_tray_labels", R"({"showLabel":"a","quitLabel":"b","tooltip":"c"})", {"showLabel", "quitLabel", "tooltip"}},
    {"prepare_main_window", R"({"focus":true,"surface":"palette"})", {"focus"}},
    {"emit_dictation_state", R"({"state":{"active":true,"level":0.5}})", {"state"}},
    {"emit_to", R"({"target":"main","event":"dictation-stop","payload":null})", {"target", "event"}},
    {"set_start_at_login", R"({"enabled":true})", {"enabled"}},
    {"register_shortcut", R"({"accelerator":"Ctrl+K"})", {"accelerator"}},
    {"unregister_shortcut", R"({"accelerator":"Ctrl+K"})", {"accelerator"}},
    {"is_shortcut_registered", R"({"accelerator":"Ctrl+K"})", {"accelerator"}},
    {"set_local_backend_at_login", R"({"enabled":true})", {"enabled"}},
    {"keep_pending_recording", R"({"audio":"UklGRg==","appIdentifier":"","language":"auto","durationMs":1})",
     {"audio", "appIdentifier", "language", "durationMs"}},
    {"read_pending_recording", R"({"id":"1-0a0b0c0d"})", {"id"}},
    {"discard_pending_recording", R"({"id":"1-0a0b0c0d"})", {"id"}},
    {"get_desktop_shortcut", R"({"action":"toggle-dictation","accelerator":"Ctrl+K"})", {"action", "accelerator"}},
    {"add_desktop_shortcut", R"({"action":"palette","accelerator":"Ctrl+K","name":"Parlex"})",
     {"action", "accelerator", "name"}},
    {"get_desktop_shortcut_lines", R"({"action":"palette","accelerator":"Ctrl+K"})", {"action", "accelerator"}},
    {"remove_desktop_shortcut", R"({"action":"palette"})", {"action"}},
};

}  // namespace

TEST(CommandTable, NamesCompareExactlyAndEveryRequiredArgumentIsListedHere) {
    EXPECT_NE(findCommand("emit_dictation_state"), nullptr);
    // A lookup that ignored case would find `insert_text` here.
    EXPECT_EQ(findCommand("Insert_Text"), nullptr);
    for (const CommandSpec& spec : commandTable()) {
        if (spec.args.empty()) continue;
        // Together with the check in the next test that each row's command exists, this ties the
        // two tables both ways: a new command with arguments needs a row, and a row cannot outlive
        // its command.
        const auto listed = [&](const RequiredArgsCase& c) { return QLatin1String(c.command) == spec.name; };
        EXPECT_TRUE(std::ranges::any_of(kRequiredArgs, listed))
            << spec.name.toStdString() << " takes arguments but has no row in the required arguments table";
    }
}

class RequiredArguments : public testing::TestWithParam<RequiredArgsCase> {};

TEST_P(RequiredArguments, EachIsRefusedWhenMissingOrNull) {
    const RequiredArgsCase& c = GetParam();
    const CommandSpec* spec = findCommand(c.command);
    // Fatal, because the pointer is used right below; a row with a misspelled command ends here.
    ASSERT_NE(spec, nullptr);
    const QJsonObject complete = object(c.completeArgs);
    // Proves that the refusals below come from the one argument that was changed.
    EXPECT_TRUE(std::holds_alternative<CheckedArgs>(checkArguments(*spec, complete)));
    for (const char* name : c.required) {
        // Removing the argument and setting it to null have to be refused alike, since a page's
        // missing value can arrive either way. The other arguments stay valid in both copies.
        QJsonObject missing = complete;
        missing.remove(QLatin1String(name));
        QJsonObject null = complete;
        null.insert(QLatin1String(name), QJsonValue::Null);
        for (const QJsonObject& args : {missing, null}) {
            const auto checked = checkArguments(*spec, args);
            // Fatal because `std::get` in the next line throws when the arguments were accepted.
            ASSERT_TRUE(std::holds_alternative<QString>(checked)) << "`" << name << "` was not required";
            const QString error = std::get<QString>(checked);
            // Argument and command both have to be named, in backquotes, so the message alone
            // tells a page's author what to change.
            EXPECT_TRUE(error.contains(QStringLiteral("`%1`").arg(QLatin1String(name)))) << error.toStdString();
            EXPECT_TRUE(error.contains(QStringLiteral("`%1`").arg(QLatin1String(c.command)))) << error.toStdString();
        }
    }
}

// Each command becomes a test name, which has to be unique, so a command can have only one row.
INSTANTIATE_TEST_SUITE_P(Commands, RequiredArguments, testing::ValuesIn(kRequiredArgs),
                         [](const auto& info) { return std::string(info.param.command); });

// Covers what the table of required arguments does not: wrong types, optional arguments, extra
// ones and the members of a nested object.
struct ArgCase {
    const char* command;
    const char* args;
    const char* errorPart;  // nullptr when the arguments are accepted
};

class ArgumentChecking : public testing::TestWithParam<ArgCase> {};

TEST_P(ArgumentChecking, AcceptsOrNamesArgumentAndCommand) {
    const ArgCase c = GetParam();
    // The lookup is not checked, so a row has to name a command that exists.
    const auto checked = checkArguments(*findCommand(c.command), object(c.args));
    if (!c.errorPart) {
        // The message is built only when the check fails, and then the variant does hold the error
        // text.
        EXPECT_TRUE(std::holds_alternative<CheckedArgs>(checked)) << std::get<QString>(checked).toStdString();
        return;
    }
    ASSERT_TRUE(std::holds_alternative<QString>(checked));
    const QString error = std::get<QString>(checked);
    EXPECT_TRUE(error.contains(c.errorPart)) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("`%1`").arg(c.command))) << error.toStdString();
}

// An unknown argument is let through, and an optional one may be missing or null but not of
// another type: `surface` passes as null and fails as 3. Inside `state`, `active` and `level` are
// both required, and a `stage` that is present has to have the right type.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArgumentChecking,
    testing::Values(ArgCase{"insert_text", R"({"text":"a"})", "`strategy`"},
                    ArgCase{"insert_text", R"({"text":"a","strategy":"auto","extra":1})", nullptr},
                    ArgCase{"insert_text", R"({"text":1,"strategy":"auto"})", "`text`"},
                    ArgCase{"insert_text", R"({"text":"a","strategy":"auto","afterSelection":true})", nullptr},
                    ArgCase{"insert_text", R"({"text":"a","strategy":"auto","afterSelection":"yes"})", "`afterSelection`"},
                    ArgCase{"write_clipboard", R"({"text":null})", "`text`"},
                    ArgCase{"prepare_main_window", R"({"focus":true})", nullptr},
                    ArgCase{"prepare_main_window", R"({"focus":true,"surface":null})", nullptr},
                    ArgCase{"prepare_main_window", R"({"focus":true,"surface":3})", "`surface`"},
                    ArgCase{"prepare_main_window", R"({"surface":"idle"})", "`focus`"},
                    ArgCase{"emit_to", R"({"target":"bar","event":"x","payload":{"any":[1]}})", nullptr},
                    ArgCase{"emit_dictation_state", R"({"state":{"active":true,"level":0.5}})", nullptr},
                    ArgCase{"emit_dictation_state", R"({"state":{"active":true}})", "level"},
                    ArgCase{"emit_dictation_state", R"({"state":{"level":0}})", "active"},
                    ArgCase{"emit_dictation_state", R"({"state":{"active":true,"level":0,"stage":1}})", "stage"},
                    ArgCase{"emit_dictation_state", R"({"state":[true]})", "`state`"},
                    ArgCase{"set_tray_labels", R"({"showLabel":"a","quitLabel":"b"})", "`tooltip`"}));

TEST(CommandBridge, AnswersEnvelopesWithStableCodes) {
    CommandBridge bridge;
    // The value holds a letter outside ASCII, a quotation mark and a line break, to show that the
    // text is escaped once and stays UTF-8.
    bridge.handle("read_clipboard", [](const CheckedArgs&) { return Outcome::result(jsonString("é\"\n")); });
    // A handler may also take the caller's label. Appending the number of arguments shows what got
    // through: the call below passes `extra`, which the table does not list, and the answer is
    // `main0`.
    bridge.handle("start_window_drag", [](const QString& caller, const CheckedArgs& args) {
        return Outcome::result(jsonString(caller + QString::number(args.size())));
    });
    // A handler of this kind gets a reply function to call when it is done. It replies at once
    // here, so the helper below needs no event loop.
    bridge.handleLater("check_for_update", [](const CheckedArgs&, CommandBridge::Reply reply) {
        reply(Outcome::failure("no feed"));
    });
    const auto answer = [&](const char* name, const QByteArray& args) {
        QByteArray envelope;
        bridge.call("main", QString::fromLatin1(name), args, [&](const QByteArray& answered) { envelope = answered; });
        return envelope;
    };
    EXPECT_EQ(answer("read_clipboard", "{}"), QByteArray(R"({"ok":"é\"\n"})"));
    // No arguments at all count as an empty object, unlike text that is not JSON, which is refused
    // further down.
    EXPECT_EQ(answer("read_clipboard", ""), QByteArray(R"({"ok":"é\"\n"})"));
    // A handler for the caller's window gets its label and nothing but the table's arguments.
    EXPECT_EQ(answer("start_window_drag", R"({"extra":1})"), QByteArray(R"({"ok":"main0"})"));
    // A failure without a code of its own is sent with `failed`, so a page finds a `code` there
    // too.
    EXPECT_EQ(answer("check_for_update", "{}"), QByteArray(R"({"error":"no feed","code":"failed"})"));
    EXPECT_EQ(answer("nope", "{}"), QByteArray(R"({"error":"unknown command `nope`","code":"unknown_call"})"));
    EXPECT_TRUE(answer("read_clipboard", "{oops").contains(R"("code":"invalid_arguments")"));
    // `insert_text` has no handler on this bridge, yet the answer is about its arguments: they are
    // checked first. The next call takes none and so gets as far as the missing handler.
    EXPECT_TRUE(answer("insert_text", "{}").contains(R"("code":"invalid_arguments")"));
    EXPECT_TRUE(answer("get_active_context", "{}").contains("not available yet"));
}

// Pages send each other only the events the table marks as theirs; the host's own events never
// come from a page.
TEST(EventTable, TellsWhoMaySendEachEvent) {
    // Fatal, because the next line reads through the pointer.
    ASSERT_NE(findEvent("dictation-dismiss"), nullptr);
    EXPECT_TRUE(findEvent("dictation-dismiss")->fromPage);
    EXPECT_FALSE(findEvent("global-shortcut")->fromPage);
    // An unknown name gives null and not an entry that refuses, so callers have to test the
    // pointer before they ask who may send the event.
    EXPECT_EQ(findEvent("update-answer"), nullptr);
}

TEST(DictationState, KeepsMemberOrderAndNulls) {
    // Given out of order on purpose. QJsonObject keeps its members sorted by name, so `active`,
    // `level`, `stage`, `error` can only come from code that writes them in that order.
    const QJsonObject state = object(R"({"error":null,"stage":"polishing","level":0.25,"active":true})");
    EXPECT_EQ(parlex::windows::dictationStateJson(state),
              QByteArray(R"({"active":true,"level":0.25,"stage":"polishing","error":null})"));
    // Here `stage` is null and is written as null, while `retry` appears last because it was
    // given. In the case above it was absent, and the output leaves it out instead of writing
    // null.
    const QJsonObject failed = object(R"({"retry":true,"error":"Offline","stage":null,"level":0,"active":true})");
    EXPECT_EQ(parlex::windows::dictationStateJson(failed),
              QByteArray(R"({"active":true,"level":0,"stage":null,"error":"Offline","retry":true})"));
}
