/*
 * Feeds argument lists, environments, paths and desktop entry texts to the host's command line
 * functions and the Linux autostart code, and compares what comes back. The parser's cases run as
 * rows of one parameterized test, and the plain tests after it cover the command ids, the
 * translated texts and the choice of language. The autostart tests first check pure string
 * functions, then write, read and remove a real entry inside a temporary folder. Each test builds
 * its own data, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "host/command_id.h"
#include "host/command_line.h"
#include "platform/linux/xdg_autostart.h"

using namespace parlex;
using host::Language;
using host::Request;

namespace {

// One row of the parser's table. The arguments leave out the program's name, so an empty list
// stands for a plain start.
struct LineCase {
    std::vector<const char*> arguments;
    Request request;
    // Must be set for an Invalid row: a null pointer becomes an empty QString, which every message
    // contains, so the check would pass whatever the message said.
    const char* problem;  // part of the message for Invalid
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LineCase. Without it a failing row would be shown as raw bytes.
void PrintTo(const LineCase& c, std::ostream* out) {
    for (const char* argument : c.arguments) *out << argument << ' ';
}

QStringList strings(const std::vector<const char*>& arguments) {
    QStringList list;
    for (const char* argument : arguments) list.append(QString::fromUtf8(argument));
    return list;
}

}  // namespace

class CommandLineParsing : public testing::TestWithParam<LineCase> {};

// Runs once for each row. English is fixed here because the expected fragments are English.
TEST_P(CommandLineParsing, GivesTheRequestOrNamesTheBadOption) {
    const LineCase& c = GetParam();
    const host::CommandLine line = host::parseCommandLine(strings(c.arguments), Language::English);
    EXPECT_EQ(line.request, c.request);
    if (c.request == Request::Invalid) {
        // Only a fragment is compared, so the wording around it may change without touching the
        // table.
        EXPECT_TRUE(line.problem.contains(QString::fromUtf8(c.problem))) << line.problem.toStdString();
    } else {
        // A request that was understood must leave the problem empty.
        EXPECT_TRUE(line.problem.isEmpty());
    }
}

// The rows also fix which rule wins. Help beats a clash or a repeat of known options: --quit with
// --help gives Help, while --show with --quit is Invalid. The word after --run-command is always
// taken as its id, so --palette there is reported as a bad id and not run as an option. Values
// joined with an equals sign are not split, which makes --run-command=custom.1 an unknown option.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineParsing,
    testing::Values(LineCase{{}, Request::Start, nullptr}, LineCase{{"--show"}, Request::Show, nullptr},
                    LineCase{{"--toggle-dictation"}, Request::ToggleDictation, nullptr},
                    LineCase{{"--dictation-press"}, Request::DictationPress, nullptr},
                    LineCase{{"--dictation-release"}, Request::DictationRelease, nullptr},
                    LineCase{{"--dictation-press", "--dictation-release"}, Request::Invalid, "cannot be used together"},
                    LineCase{{"--palette"}, Request::Palette, nullptr}, LineCase{{"--quit"}, Request::Quit, nullptr},
                    LineCase{{"--background"}, Request::StartInBackground, nullptr},
                    LineCase{{"--version"}, Request::Version, nullptr},
                    LineCase{{"--quit", "--help"}, Request::Help, nullptr},
                    LineCase{{"--help", "--help"}, Request::Help, nullptr},
                    LineCase{{"--version", "--help"}, Request::Help, nullptr},
                    LineCase{{"--toggle"}, Request::Invalid, "unknown option \"--toggle\""},
                    LineCase{{"-h"}, Request::Invalid, "unknown option \"-h\""},
                    LineCase{{"--show=yes"}, Request::Invalid, "\"--show=yes\""},
                    LineCase{{"somefile"}, Request::Invalid, "\"somefile\""},
                    LineCase{{""}, Request::Invalid, "unknown option \"\""},
                    // An unknown option is reported before --help is obeyed: the help follows it anyway.
                    LineCase{{"--help", "--nope"}, Request::Invalid, "\"--nope\""},
                    LineCase{{"--show", "--show"}, Request::Invalid, "\"--show\" is given more than once"},
                    LineCase{{"--toggle-dictation", "--toggle-dictation"}, Request::Invalid, "more than once"},
                    LineCase{{"--show", "--quit"}, Request::Invalid, "\"--show\" and \"--quit\" cannot be used together"},
                    LineCase{{"--background", "--palette"}, Request::Invalid, "cannot be used together"},
                    LineCase{{"--run-command", "custom.1712345678901"}, Request::RunCommand, nullptr},
                    LineCase{{"--run-command", "builtin.fix_grammar"}, Request::RunCommand, nullptr},
                    LineCase{{"--run-command"}, Request::Invalid, "\"--run-command\" needs a command's id"},
                    LineCase{{"--run-command", "--palette"}, Request::Invalid, "\"--palette\" is not a command's id"},
                    LineCase{{"--run-command", "custom.1", "--run-command", "custom.2"}, Request::Invalid, "more than once"},
                    LineCase{{"--run-command", "custom.1", "--quit"}, Request::Invalid, "cannot be used together"},
                    LineCase{{"--help", "--run-command", "custom.1"}, Request::Help, nullptr},
                    LineCase{{"--run-command=custom.1"}, Request::Invalid, "unknown option"},
                    LineCase{{"--run-command", "../../etc/passwd"}, Request::Invalid, "is not a command's id"}));

TEST(CommandLineParsing, RunCommandCarriesItsCommandsId) {
    const host::CommandLine line =
        host::parseCommandLine({QStringLiteral("--run-command"), QStringLiteral("builtin.polish")}, Language::English);
    EXPECT_EQ(line.commandId, "builtin.polish");
    // The whole Spanish sentence is compared, including its guillemets and the example id.
    EXPECT_EQ(host::parseCommandLine({QStringLiteral("--run-command")}, Language::Spanish).problem,
              "«--run-command» necesita el identificador de un comando, como builtin.polish");
}

// The accepted ids show the two forms: builtin. with a lower-case name that may hold digits and
// underscores after its first letter, and custom. with ASCII digits.
TEST(CommandIds, AreBuiltinNamesOrCustomDigits) {
    for (const char* id : {"builtin.polish", "builtin.fix_grammar", "builtin.support_messaging", "builtin.v2", "custom.0",
                           "custom.1712345678901"}) {
        EXPECT_TRUE(host::isCommandId(QString::fromUtf8(id))) << id;
    }
    // Well formed except for its length: the seven characters of the prefix come on top of a full
    // limit's worth of digits, so only the length check can refuse it, whatever the limit is.
    const QString tooLong = QStringLiteral("custom.") + QString(host::kMaxCommandIdLength, QLatin1Char('1'));
    // Some of these catch easy slips in a pattern. The one ending in a newline would pass a
    // regular expression whose final $ also matches before a last newline, and the Arabic-Indic
    // digits would pass a test for any Unicode digit.
    for (const QString& id : {QString(), QStringLiteral("builtin."), QStringLiteral("custom."), QStringLiteral("custom.12a"),
                              QStringLiteral("builtin.Polish"), QStringLiteral("builtin._x"), QStringLiteral("builtin.1x"),
                              QStringLiteral("custom.1\n"), QStringLiteral("custom.1 --quit"), QStringLiteral("custom.1;rm"),
                              QStringLiteral("builtin.polish.x"), QStringLiteral("other.polish"), QStringLiteral("custom.١٢"),
                              tooLong}) {
        EXPECT_FALSE(host::isCommandId(id)) << id.toStdString();
    }
}

TEST(CommandLineTexts, EveryLanguageNamesEveryOptionAndTheBadOne) {
    for (const Language language : {Language::English, Language::French, Language::Spanish}) {
        const QString help = host::helpText(language);
        // The options are the same in each language; only the text around them is translated. A
        // new option has to be added to this list to be checked.
        for (const char* option :
             {"--show", "--toggle-dictation", "--dictation-press", "--dictation-release", "--palette", "--run-command",
              "--quit", "--background", "--help", "--version"}) {
            EXPECT_TRUE(help.contains(QLatin1String(option))) << option;
        }
        EXPECT_TRUE(host::parseCommandLine({QStringLiteral("--nope")}, language).problem.contains("--nope"));
        // The %1 is the place QString::arg fills in. A translation that lost it would drop the
        // value from the message.
        EXPECT_TRUE(host::message(host::Message::NotAnswering, language).contains(QLatin1String("%1")));
        EXPECT_TRUE(host::message(host::Message::ForeignOwner, language).contains(QLatin1String("%1")));
    }
    // French puts spaces inside its guillemets, unlike the Spanish message tested above.
    EXPECT_EQ(host::parseCommandLine({QStringLiteral("--nope")}, Language::French).problem, "option inconnue « --nope »");
    // The version is written out here, so this line has to change along with it.
    EXPECT_EQ(host::versionText(), "Parlex 0.1.1");
}

TEST(CommandLineTexts, SpeakTheSessionsLanguage) {
    struct Case {
        QMap<QString, QString> environment;
        Language expected;
    };
    // LC_ALL beats LC_MESSAGES, which beats LANG. With LANGUAGE set to de:fr:es, German is passed
    // over because there is no such translation, and French is the first that fits. With LANGUAGE
    // set to de alone nothing fits, so the locale fr_FR decides. Unsupported locales end in
    // English, and a territory, encoding or modifier after the language does not matter.
    const std::vector<Case> cases = {
        {{}, Language::English},
        {{{"LANG", "fr_FR.UTF-8"}}, Language::French},
        {{{"LANG", "es_MX.UTF-8"}}, Language::Spanish},
        {{{"LANG", "de_DE.UTF-8"}}, Language::English},
        {{{"LANG", "fr_FR.UTF-8"}, {"LC_MESSAGES", "es_ES.UTF-8"}}, Language::Spanish},
        {{{"LANG", "fr_FR.UTF-8"}, {"LC_MESSAGES", "es_ES.UTF-8"}, {"LC_ALL", "en_GB.UTF-8"}}, Language::English},
        // LANGUAGE is a list of preferences, obeyed unless the locale is C.
        {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "de:fr:es"}}, Language::French},
        {{{"LANG", "fr_FR.UTF-8"}, {"LANGUAGE", "de"}}, Language::French},
        {{{"LANG", "C.UTF-8"}, {"LANGUAGE", "fr"}}, Language::English},
        {{{"LC_ALL", "C"}, {"LANG", "fr_FR.UTF-8"}}, Language::English},
        {{{"LANG", "fr"}}, Language::French},
        {{{"LANG", "fr@euro"}}, Language::French},
    };
    for (const Case& c : cases) {
        // A failure prints only the variables' values, in the order of their names, since QMap
        // sorts its keys.
        EXPECT_EQ(host::sessionLanguage(c.environment), c.expected) << QStringList(c.environment.values()).join(' ').toStdString();
    }
}

TEST(AutostartEntry, FolderFollowsTheXdgConfigHome) {
    EXPECT_EQ(os::autostartFolder("", "/home/ana"), "/home/ana/.config/autostart");
    // The slash at the end of the configured folder must not be doubled in the result.
    EXPECT_EQ(os::autostartFolder("/srv/conf/", "/home/ana"), "/srv/conf/autostart");
    // A relative XDG_CONFIG_HOME is invalid and ignored.
    EXPECT_EQ(os::autostartFolder("conf", "/home/ana"), "/home/ana/.config/autostart");
}

TEST(AutostartEntry, ExecArgumentsAreQuotedAndEscaped) {
    // Two layers of escaping are applied, and C++ doubles each backslash once more. A dollar sign
    // is escaped for the quoted argument, then that backslash is escaped for the entry's string
    // value, so the file holds two backslashes before it; a backslash in the path becomes four. A
    // percent sign is doubled because it starts a field code in Exec, and needs no quotes by
    // itself.
    const std::vector<std::pair<QString, QString>> cases = {
        {"/usr/bin/parlex", "/usr/bin/parlex"},
        {"/home/Jane Doe/bin/parlex", "\"/home/Jane Doe/bin/parlex\""},
        {"/opt/50%/parlex", "/opt/50%%/parlex"},
        {"/tmp/$HOME/parlex", "\"/tmp/\\\\$HOME/parlex\""},
        {"/tmp/a\"b", "\"/tmp/a\\\\\"b\""},
        {"/tmp/back\\slash", "\"/tmp/back\\\\\\\\slash\""},
        {"/tmp/new\nline", "\"/tmp/new\\nline\""},
        {"/tmp/it's", "\"/tmp/it's\""},
    };
    for (const auto& [path, expected] : cases) EXPECT_EQ(os::execArgument(path), expected) << path.toStdString();
}

TEST(AutostartEntry, HiddenOrSwitchedOffEntriesDoNotStart) {
    // The writer's own output goes through the reader, so the two have to agree on the format.
    EXPECT_TRUE(os::entryStartsAtLogin(os::autostartEntry("/usr/bin/parlex")));
    EXPECT_FALSE(os::entryStartsAtLogin("[Desktop Entry]\nExec=parlex\nHidden=true\n"));
    // Spaces around the equals sign are not part of the key or the value.
    EXPECT_FALSE(os::entryStartsAtLogin("[Desktop Entry]\nExec=parlex\nHidden = true\n"));
    EXPECT_FALSE(os::entryStartsAtLogin("[Desktop Entry]\nX-GNOME-Autostart-enabled=false\n"));
    EXPECT_TRUE(os::entryStartsAtLogin("[Desktop Entry]\nExec=parlex\nHidden=false\n"));
    // Only the main group counts.
    EXPECT_TRUE(os::entryStartsAtLogin("[Desktop Entry]\nExec=parlex\n[Desktop Action x]\nHidden=true\n"));
}

TEST(Autostart, WritesReadsAndRemovesTheEntry) {
    QTemporaryDir home;
    const QString folder = home.path() + "/config/autostart";  // does not exist yet
    // The space in the path makes the entry need quotes around the executable.
    os::XdgAutostart autostart(folder, home.path() + "/My Apps/parlex");

    // Reading before the folder exists gives a switched-off state that still says where the entry
    // would be.
    auto state = autostart.read();
    EXPECT_EQ(state.enabled, false);
    EXPECT_EQ(state.location, (folder + "/parlex.desktop").toStdString());

    // set returns either the new state or an error text; std::get throws on the latter, which
    // fails the test.
    state = std::get<os::StartAtLoginState>(autostart.set(true));
    EXPECT_EQ(state.enabled, true);
    QFile entry(QString::fromStdString(state.location));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QString content = QString::fromUtf8(entry.readAll());
    // The newlines at both ends pin the whole line, with --background outside the quotes as an
    // argument of its own.
    EXPECT_TRUE(content.contains("\nExec=\"" + home.path() + "/My Apps/parlex\" --background\n")) << content.toStdString();
    entry.close();

    // Switched off by hand in the desktop's own settings.
    ASSERT_TRUE(entry.open(QIODevice::Append));
    // Appended text falls into the last group of the file, so this counts only as long as the
    // written entry ends in its main group.
    entry.write("Hidden=true\n");
    // Closing flushes the line to disk before the entry is read through another handle.
    entry.close();
    EXPECT_EQ(autostart.read().enabled, false);
    // Switching on must also undo the Hidden line; finding the file already there is not enough.
    EXPECT_EQ(std::get<os::StartAtLoginState>(autostart.set(true)).enabled, true);

    EXPECT_EQ(std::get<os::StartAtLoginState>(autostart.set(false)).enabled, false);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(state.location)));
    // Removing an entry that is already gone succeeds.
    EXPECT_EQ(std::get<os::StartAtLoginState>(autostart.set(false)).enabled, false);
}

TEST(Autostart, AFolderThatCannotBeMadeIsAFailure) {
    QTemporaryDir home;
    QFile blocker(home.path() + "/config");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));  // a file where the folder should be
    blocker.close();
    os::XdgAutostart autostart(home.path() + "/config/autostart", "/usr/bin/parlex");
    const auto result = autostart.set(true);
    // Stops here if no error text came back, since the std::get below would throw.
    ASSERT_TRUE(std::holds_alternative<std::string>(result));
    EXPECT_NE(std::get<std::string>(result).find("cannot be created"), std::string::npos);
    // After the failure, reading still works and reports the entry as off.
    EXPECT_EQ(autostart.read().enabled, false);
}
