#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <variant>
#include <vector>

namespace parlex::bridge {

// The one page-to-host API, as native/bridge/host_api.json describes it: every call with its
// arguments, and every event with who may send it. Read once, when first needed.

enum class ArgType { String, Boolean, Number, Json, Record };

struct ArgSpec {
    QString name;
    ArgType type;
    bool required;
    QString record;  // the record type's name, for ArgType::Record
};

struct CommandSpec {
    QString name;
    std::vector<ArgSpec> args;
    // Runs off the GUI thread, one such call at a time: it waits for other applications.
    bool touchesApplications = false;
};

struct EventSpec {
    QString name;
    bool fromPage;  // pages may send it to each other; the host sends the others
};

const std::vector<CommandSpec>& commandTable();
const CommandSpec* findCommand(const QString& name);
const std::vector<EventSpec>& eventTable();
const EventSpec* findEvent(const QString& name);
// The values of one of the table's enums, in table order; empty for an unknown name.
QStringList enumValues(const QString& name);
// The members of a record type that arguments use; empty for another name.
std::vector<ArgSpec> recordMembers(const QString& record);

// Arguments after checking: each read argument in its JSON form (a record with every member it
// names, absent optional members as null); optional arguments that were absent or null are
// missing from the object.
using CheckedArgs = QJsonObject;

// Checks `args` against the command's table row. Returns the checked arguments or the error text
// naming the argument and the command.
std::variant<CheckedArgs, QString> checkArguments(const CommandSpec& spec, const QJsonObject& args);

QString unknownCommandError(const QString& name);

}  // namespace parlex::bridge
