#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace parlex::host {

// What one call of the executable asks for.
enum class Request {
    Start,            // start Parlex, or show the dashboard of the one already running
    StartInBackground,  // start without showing the dashboard (the login entry)
    Show,             // the dashboard, starting Parlex when none runs
    ToggleDictation,  // start a dictation into the focused application, or stop the running one
    DictationPress,   // the dictation key went down (a desktop's key binding): as the key Parlex grabs itself
    DictationRelease, // the dictation key came up
    Palette,          // the command palette on the selected text
    RunCommand,       // one command, by its id, on the selected text
    Quit,             // end the running Parlex
    Help,
    Version,
    Invalid,          // an unknown, repeated or conflicting option: the help, exit status 2
};

struct CommandLine {
    Request request = Request::Start;
    // For RunCommand: the command's id, of the form isCommandId checks.
    QString commandId;
    // For Invalid: the message naming the bad option, in the user's language.
    QString problem;
};

// The languages the command line speaks; the session's locale chooses.
enum class Language { English, French, Spanish };

// The language of the session's messages, from LANGUAGE, LC_ALL, LC_MESSAGES and LANG in the order
// the C library reads them; English where none of the three is asked for.
Language sessionLanguage(const QMap<QString, QString>& environment);
Language sessionLanguage();

// Reads the arguments after the program's name. Each option may be given once; --help and
// --version win over the others; one request at a time. --run-command takes the next argument as
// its command's id, which must have a command id's form.
CommandLine parseCommandLine(const QStringList& arguments, Language language);

QString helpText(Language language);
QString versionText();

// Messages of the command line and of the start-up, which the program prints with a newline.
enum class Message {
    NotRunning,          // a request for the running Parlex, and none runs
    NotAnswering,        // %1: the process id of the Parlex that holds the name and does not answer
    ForeignOwner,        // %1: the process id of the program that holds Parlex's name
    NoSessionBus,        // a request that needs the session bus, which cannot be reached
    NoSessionBusAtStart, // a start without the session bus: no single instance, no command line
    NotReady,            // the running Parlex did not take the request in time
    StillRunning,        // --quit was answered but the process did not end
    NameRefused,         // the bus refused Parlex its name
};
QString message(Message which, Language language);

}  // namespace parlex::host
