#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <optional>
#include <variant>
#include <vector>

namespace parlex::bridge {

enum class ArgType { String, Boolean, Number, DictationHudState };

struct ArgSpec {
    const char* name;
    ArgType type;
    bool required;
};

struct CommandSpec {
    const char* name;
    std::vector<ArgSpec> args;
};

// Every command the front end may call, in table order.
const std::vector<CommandSpec>& commandTable();
const CommandSpec* findCommand(const QString& name);

// Arguments after checking: each read argument converted to its JSON form (a DictationHudState is
// normalised with its members in order and absent optional members as null); optional arguments
// that were absent or null are missing from the map.
using CheckedArgs = QJsonObject;

// Checks `args` against the command's table row. Returns the checked arguments or the error text
// naming the argument and the command.
std::variant<CheckedArgs, QString> checkArguments(const CommandSpec& spec, const QJsonObject& args);

QString unknownCommandError(const QString& name);

}  // namespace parlex::bridge
