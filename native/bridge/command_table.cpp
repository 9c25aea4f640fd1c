#include "bridge/command_table.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <optional>
#include <stdexcept>

#include "bridge/host_api_json.h"

namespace parlex::bridge {

namespace {

struct Table {
    std::vector<CommandSpec> commands;
    std::vector<EventSpec> events;
    QHash<QString, QStringList> enums;
    QHash<QString, std::vector<ArgSpec>> records;
};

// A member or argument named "x?" is optional.
std::pair<QString, bool> nameAndRequired(const QString& key) {
    return key.endsWith(QLatin1Char('?')) ? std::pair{key.chopped(1), false} : std::pair{key, true};
}

ArgSpec argSpec(const Table& table, const QString& key, const QString& type, const QJsonObject& records) {
    const auto [name, required] = nameAndRequired(key);
    if (type == QLatin1String("string") || table.enums.contains(type)) return {name, ArgType::String, required, {}};
    if (type == QLatin1String("boolean")) return {name, ArgType::Boolean, required, {}};
    if (type == QLatin1String("number")) return {name, ArgType::Number, required, {}};
    if (type == QLatin1String("json")) return {name, ArgType::Json, required, {}};
    if (records.contains(type)) return {name, ArgType::Record, required, type};
    throw std::logic_error("host_api.json: unknown argument type " + type.toStdString());
}

Table readTable() {
    const QJsonObject root = QJsonDocument::fromJson(QByteArray(kHostApiJson)).object();
    Table table;
    const QJsonObject enums = root.value("enums").toObject();
    for (auto it = enums.begin(); it != enums.end(); ++it) {
        QStringList values;
        for (const QJsonValue& value : it.value().toArray()) values << value.toString();
        table.enums.insert(it.key(), values);
    }
    const QJsonObject records = root.value("records").toObject();
    const auto argsOf = [&](const QJsonObject& members) {
        std::vector<ArgSpec> args;
        for (auto it = members.begin(); it != members.end(); ++it) {
            args.push_back(argSpec(table, it.key(), it.value().toString(), records));
        }
        return args;
    };
    const QJsonObject calls = root.value("calls").toObject();
    for (auto it = calls.begin(); it != calls.end(); ++it) {
        const QJsonObject call = it.value().toObject();
        table.commands.push_back(
            {it.key(), argsOf(call.value("args").toObject()), call.value("touchesApplications").toBool()});
        for (const ArgSpec& arg : table.commands.back().args) {
            if (arg.type == ArgType::Record && !table.records.contains(arg.record)) {
                table.records.insert(arg.record, argsOf(records.value(arg.record).toObject()));
            }
        }
    }
    const QJsonObject events = root.value("events").toObject();
    for (auto it = events.begin(); it != events.end(); ++it) {
        table.events.push_back({it.key(), it.value().toObject().value("from").toString() == QLatin1String("page")});
    }
    if (table.commands.empty() || table.events.empty()) throw std::logic_error("host_api.json cannot be read");
    return table;
}

const Table& table() {
    static const Table read = readTable();
    return read;
}

const char* typeName(ArgType type) {
    switch (type) {
    case ArgType::String: return "a string";
    case ArgType::Boolean: return "a boolean";
    case ArgType::Number: return "a number";
    case ArgType::Json: return "a value";
    case ArgType::Record: return "an object";
    }
    return "";
}

bool hasType(const QJsonValue& value, ArgType type) {
    switch (type) {
    case ArgType::String: return value.isString();
    case ArgType::Boolean: return value.isBool();
    case ArgType::Number: return value.isDouble();
    case ArgType::Json: return true;
    case ArgType::Record: return value.isObject();
    }
    return false;
}

bool isAbsent(const QJsonValue& value) {
    return value.isUndefined() || value.isNull();
}

// A record's members: the required ones present and of their type, the optional ones of their type
// or null. The checked record holds every member it names, absent ones as null.
std::optional<QString> checkRecord(const QString& record, const QJsonObject& value, QJsonObject& out) {
    for (const ArgSpec& member : recordMembers(record)) {
        const QJsonValue given = value.value(member.name);
        if (isAbsent(given)) {
            if (member.required) return QStringLiteral("`%1` must be %2").arg(member.name, typeName(member.type));
            out.insert(member.name, QJsonValue::Null);
        } else if (!hasType(given, member.type)) {
            return QStringLiteral("`%1` must be %2%3")
                .arg(member.name, typeName(member.type), member.required ? QString() : QStringLiteral(" or null"));
        } else {
            out.insert(member.name, given);
        }
    }
    return std::nullopt;
}

QString argumentError(const CommandSpec& spec, const ArgSpec& arg, const QString& problem) {
    return QStringLiteral("invalid argument `%1` for command `%2`: %3").arg(arg.name, spec.name, problem);
}

}  // namespace

const std::vector<CommandSpec>& commandTable() {
    return table().commands;
}

const CommandSpec* findCommand(const QString& name) {
    for (const CommandSpec& spec : commandTable()) {
        if (spec.name == name) return &spec;
    }
    return nullptr;
}

const std::vector<EventSpec>& eventTable() {
    return table().events;
}

const EventSpec* findEvent(const QString& name) {
    for (const EventSpec& spec : eventTable()) {
        if (spec.name == name) return &spec;
    }
    return nullptr;
}

QStringList enumValues(const QString& name) {
    return table().enums.value(name);
}

std::vector<ArgSpec> recordMembers(const QString& record) {
    return table().records.value(record);
}

std::variant<CheckedArgs, QString> checkArguments(const CommandSpec& spec, const QJsonObject& args) {
    CheckedArgs checked;
    for (const ArgSpec& arg : spec.args) {
        const QJsonValue value = args.value(arg.name);
        if (isAbsent(value)) {
            if (arg.required) return argumentError(spec, arg, QStringLiteral("missing required argument"));
            continue;
        }
        if (!hasType(value, arg.type)) {
            return argumentError(spec, arg, QStringLiteral("expected %1").arg(QLatin1String(typeName(arg.type))));
        }
        if (arg.type == ArgType::Record) {
            QJsonObject record;
            if (auto problem = checkRecord(arg.record, value.toObject(), record)) return argumentError(spec, arg, *problem);
            checked.insert(arg.name, record);
        } else {
            checked.insert(arg.name, value);
        }
    }
    return checked;
}

QString unknownCommandError(const QString& name) {
    return QStringLiteral("unknown command `%1`").arg(name);
}

}  // namespace parlex::bridge
