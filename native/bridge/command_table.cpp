/*
 * Holds the list of commands a page may call and checks a call's arguments against it.
 * `findCommand` gets the row for a name, and `checkArguments` walks the arguments of that row, not
 * those of the caller, copying each accepted value into a new object. Members the row does not
 * name are therefore dropped without an error, and a handler can read a required argument without
 * testing its type again. Checking stops at the first problem and returns its text in place of the
 * object.
 */
#include "bridge/command_table.h"

namespace parlex::bridge {

namespace {

constexpr bool kRequired = true;
constexpr bool kOptional = false;

// The words follow "expected " in the error text, so each carries its article, as in `expected a
// string`.
const char* typeName(ArgType type) {
    switch (type) {
    case ArgType::String: return "a string";
    case ArgType::Boolean: return "a boolean";
    case ArgType::Number: return "a number";
    case ArgType::DictationHudState: return "a dictation state object";
    }
    return "";
}

QString argumentError(const CommandSpec& spec, const ArgSpec& arg, const QString& problem) {
    // The three-argument `arg` fills all places in one pass, so a `%1` inside an inserted text
    // stays as it is.
    return QStringLiteral("invalid argument `%1` for command `%2`: %3")
        .arg(QLatin1String(arg.name), QLatin1String(spec.name), problem);
}

// The dictation state: `active` and `level` required, `stage` and `error` string or null.
std::optional<QString> checkHudState(const QJsonValue& value, QJsonObject& out) {
    if (!value.isObject()) return QStringLiteral("expected a dictation state object");
    const QJsonObject state = value.toObject();
    if (!state.value("active").isBool()) return QStringLiteral("`active` must be a boolean");
    if (!state.value("level").isDouble()) return QStringLiteral("`level` must be a number");
    // Members are copied by name, so anything else the page put in the state goes no further.
    out.insert("active", state.value("active"));
    out.insert("level", state.value("level"));
    for (const char* key : {"stage", "error"}) {
        const QJsonValue member = state.value(QLatin1String(key));
        // Absent and null both become an explicit null, so a reader finds both keys:
        // `{"active":true,"level":0.5}` comes out with `stage` and `error` set to null.
        if (member.isUndefined() || member.isNull()) {
            out.insert(QLatin1String(key), QJsonValue::Null);
        } else if (member.isString()) {
            out.insert(QLatin1String(key), member);
        } else {
            // `out` is partly filled at this point; the caller must drop it when a text is
            // returned.
            return QStringLiteral("`%1` must be a string or null").arg(QLatin1String(key));
        }
    }
    return std::nullopt;
}

// Matches the JSON type strictly, with no conversion: 5 and 0.5 are both numbers, the string "5"
// is not.
bool hasType(const QJsonValue& value, ArgType type) {
    switch (type) {
    case ArgType::String: return value.isString();
    case ArgType::Boolean: return value.isBool();
    case ArgType::Number: return value.isDouble();
    case ArgType::DictationHudState: return value.isObject();
    }
    return false;
}

}  // namespace

const std::vector<CommandSpec>& commandTable() {
    // Built on the first call and kept until the process ends, so the pointers `findCommand`
    // returns into it stay valid. Changing the vector later would break them.
    static const std::vector<CommandSpec> table = {
        {"insert_text",
         {{"text", ArgType::String, kRequired},
          {"strategy", ArgType::String, kRequired},
          {"afterSelection", ArgType::Boolean, kOptional}}},
        {"replace_selected_text",
         {{"text", ArgType::String, kRequired}, {"strategy", ArgType::String, kRequired}}},
        {"write_clipboard", {{"text", ArgType::String, kRequired}}},
        {"read_clipboard", {}},
        {"get_selected_text", {}},
        {"get_active_context", {}},
        {"activate_app", {{"appIdentifier", ArgType::String, kRequired}}},
        {"check_permission", {{"kind", ArgType::String, kRequired}}},
        {"request_permission", {{"kind", ArgType::String, kRequired}}},
        {"check_all_permissions", {}},
        {"set_tray_labels",
         {{"showLabel", ArgType::String, kRequired},
          {"quitLabel", ArgType::String, kRequired},
          {"tooltip", ArgType::String, kRequired}}},
        {"prepare_main_window",
         {{"focus", ArgType::Boolean, kRequired},
          {"width", ArgType::Number, kOptional},
          {"height", ArgType::Number, kOptional}}},
        {"present_command_hud", {}},
        {"present_dictation_hud", {}},
        {"present_presence_bar", {}},
        {"collapse_dictation_hud", {}},
        {"park_main_for_dictation", {}},
        {"open_main_dashboard", {}},
        {"emit_dictation_state", {{"state", ArgType::DictationHudState, kRequired}}},
        // The desktop session: start at login, requests from the command line, a start in the tray.
        {"get_start_at_login", {}},
        {"set_start_at_login", {{"enabled", ArgType::Boolean, kRequired}}},
        {"take_remote_actions", {}},
        {"take_background_start", {}},
        // The local AI backend: whether it starts at login, starting it now, its settings file's folder.
        {"get_local_backend", {}},
        {"set_local_backend_at_login", {{"enabled", ArgType::Boolean, kRequired}}},
        {"start_local_backend", {}},
        {"open_local_backend_settings", {}},
    };
    return table;
}

const CommandSpec* findCommand(const QString& name) {
    for (const CommandSpec& spec : commandTable()) {
        // The comparison is exact, including case, and the first matching row wins, so a second
        // row of the same name would not be reached.
        if (name == QLatin1String(spec.name)) return &spec;
    }
    return nullptr;
}

std::variant<CheckedArgs, QString> checkArguments(const CommandSpec& spec, const QJsonObject& args) {
    CheckedArgs checked;
    for (const ArgSpec& arg : spec.args) {
        const QJsonValue value = args.value(QLatin1String(arg.name));
        // `value` gives undefined for a missing key, so a key left out and one sent as null are
        // treated alike.
        const bool absent = value.isUndefined() || value.isNull();
        if (absent) {
            if (arg.required) return argumentError(spec, arg, QStringLiteral("missing required argument"));
            // Skipped, not stored as null: `prepare_main_window` with
            // `{"focus":true,"width":null}` yields an object holding just `focus`.
            continue;
        }
        if (!hasType(value, arg.type)) {
            return argumentError(spec, arg, QStringLiteral("expected %1").arg(QLatin1String(typeName(arg.type))));
        }
        if (arg.type == ArgType::DictationHudState) {
            QJsonObject state;
            // `state` holds the copied members, and it is this object, not the page's own, that
            // goes into the result.
            if (auto problem = checkHudState(value, state)) return argumentError(spec, arg, *problem);
            checked.insert(QLatin1String(arg.name), state);
        } else {
            checked.insert(QLatin1String(arg.name), value);
        }
    }
    return checked;
}

QString unknownCommandError(const QString& name) {
    return QStringLiteral("unknown command `%1`").arg(name);
}

}  // namespace parlex::bridge
