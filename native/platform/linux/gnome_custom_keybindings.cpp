/*
 * Adds, checks and removes Parlex's entries in GNOME's custom shortcut settings. Each public
 * operation looks up both schemas first and gives up early when one is lacking, then derives the
 * entry's path from the action, so the same action leads to the same entry every time. An entry
 * takes effect through two places: its own three keys at that path, and the list that names the
 * path. Adding fills the entry before listing it, and removing goes the other way round. No
 * settings are cached between calls, so each one works on what GSettings holds at the time.
 */
#include "gnome_custom_keybindings.h"

#include <gio/gio.h>

#include <algorithm>
#include <memory>

#include "command_word.h"
#include "gnome_accelerator.h"

namespace parlex::os {

namespace {

constexpr const char* kListSchema = "org.gnome.settings-daemon.plugins.media-keys";
constexpr const char* kListKey = "custom-keybindings";
constexpr const char* kEntrySchema = "org.gnome.settings-daemon.plugins.media-keys.custom-keybinding";
constexpr const char* kFolder = "/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/";
constexpr const char* kUnwritable = "GNOME's keyboard settings cannot be changed";

struct SchemaUnref {
    void operator()(GSettingsSchema* schema) const { g_settings_schema_unref(schema); }
};
struct ObjectUnref {
    void operator()(GSettings* settings) const { g_object_unref(settings); }
};
using Schema = std::unique_ptr<GSettingsSchema, SchemaUnref>;
using Settings = std::unique_ptr<GSettings, ObjectUnref>;

// The installed schema `id` having every one of `keys`, or null.
Schema schemaWith(const char* id, std::initializer_list<const char*> keys) {
    // The default source belongs to GLib and is not released here, unlike the schema that the
    // lookup returns, which the unique_ptr unrefs.
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (!source) return nullptr;
    Schema schema(g_settings_schema_source_lookup(source, id, TRUE));
    if (!schema) return nullptr;
    // GLib aborts the process when a program opens a schema that is not installed or uses a key
    // the schema lacks, so both are checked before any settings object is made.
    for (const char* key : keys) {
        if (!g_settings_schema_has_key(schema.get(), key)) return nullptr;
    }
    return schema;
}

Schema listSchema() { return schemaWith(kListSchema, {kListKey}); }
Schema entrySchema() { return schemaWith(kEntrySchema, {"name", "command", "binding"}); }

// The list schema is opened without a path, while the entry schema is shared by all custom
// shortcuts and needs the path of the one meant.
Settings settingsFor(const Schema& schema, const char* path = nullptr) {
    return Settings(g_settings_new_full(schema.get(), nullptr, path));
}

std::vector<std::string> readPaths(GSettings* list) {
    gchar** values = g_settings_get_strv(list, kListKey);
    std::vector<std::string> paths;
    // The array ends with a null pointer; an empty list has that as its first element, and the
    // result is then empty. The strings are copied before the array is freed.
    for (gchar** value = values; *value; ++value) paths.emplace_back(*value);
    g_strfreev(values);
    return paths;
}

bool writePaths(GSettings* list, const std::vector<std::string>& paths) {
    std::vector<const gchar*> values;
    // These pointers borrow from `paths`, which must stay unchanged until the call below returns.
    // The closing null is how GSettings finds the end of the array.
    for (const std::string& path : paths) values.push_back(path.c_str());
    values.push_back(nullptr);
    return g_settings_set_strv(list, kListKey, values.data());
}

std::string readString(GSettings* settings, const char* key) {
    gchar* value = g_settings_get_string(settings, key);
    std::string text(value);
    g_free(value);
    return text;
}

}  // namespace

std::string customKeybindingPath(const DesktopAction& action) {
    switch (action.kind) {
    case DesktopAction::ToggleDictation: return std::string(kFolder) + "parlex-toggle-dictation/";
    case DesktopAction::Palette: return std::string(kFolder) + "parlex-palette/";
    case DesktopAction::RunCommand: break;
    }
    // "builtin.fix_grammar" → "parlex-run-builtin-fix_grammar/": a command's id has no other dot.
    std::string id = action.commandId;
    // The slash is what separates parts of a settings path, and a path must end with one, which
    // the last line adds.
    std::ranges::replace(id, '.', '-');
    return std::string(kFolder) + "parlex-run-" + id + "/";
}

std::string customKeybindingCommand(const std::string& executable, const DesktopAction& action) {
    return commandWord(executable) + " " + desktopActionArguments(action);
}

std::vector<std::string> withCustomKeybinding(std::vector<std::string> paths, const std::string& path, bool present) {
    // For paths {a}, adding b gives {a, b}, and adding b again changes nothing, so an entry keeps
    // its place when it is written anew. Removal drops every occurrence and does nothing when
    // there is none.
    const bool there = std::ranges::find(paths, path) != paths.end();
    if (present && !there) paths.push_back(path);
    if (!present) std::erase(paths, path);
    return paths;
}

GnomeCustomKeybindings::GnomeCustomKeybindings(std::string executable) : executable_(std::move(executable)) {}

bool GnomeCustomKeybindings::needed() {
    return listSchema() && entrySchema();
}

DesktopShortcutState GnomeCustomKeybindings::state(const DesktopAction& action, const KeyChord& chord) {
    const Schema list = listSchema();
    const Schema entry = entrySchema();
    if (!list || !entry) return DesktopShortcutState::Absent;
    const std::string path = customKeybindingPath(action);
    const std::vector<std::string> paths = readPaths(settingsFor(list).get());
    // The list decides whether the entry exists: values left at a path that is not listed do not
    // count.
    if (std::ranges::find(paths, path) == paths.end()) return DesktopShortcutState::Absent;
    const Settings settings = settingsFor(entry, path.c_str());
    // The name is not compared, so an entry with another label still counts as Added. A chord
    // without an accelerator gives nullopt, which equals no string, and the state is then
    // OtherKeys. A different command, such as one for an executable at another path, gives
    // OtherKeys as well.
    const bool same = readString(settings.get(), "binding") == gnomeAccelerator(chord) &&
                      readString(settings.get(), "command") == customKeybindingCommand(executable_, action);
    return same ? DesktopShortcutState::Added : DesktopShortcutState::OtherKeys;
}

std::optional<std::string> GnomeCustomKeybindings::add(const DesktopAction& action, const KeyChord& chord,
                                                       const std::string& name) {
    const Schema list = listSchema();
    const Schema entry = entrySchema();
    if (!list || !entry) return "GNOME's settings for custom keyboard shortcuts are not installed";
    const auto binding = gnomeAccelerator(chord);
    if (!binding) return "GNOME's keyboard settings have no name for this key";
    const std::string path = customKeybindingPath(action);
    // The entry is whole before the list names it, so the desktop never runs a half-made one.
    const Settings settings = settingsFor(entry, path.c_str());
    // The chain stops at the first key that cannot be written, and the list is then left
    // untouched.
    const bool written = g_settings_set_string(settings.get(), "name", name.c_str()) &&
                         g_settings_set_string(settings.get(), "command", customKeybindingCommand(executable_, action).c_str()) &&
                         g_settings_set_string(settings.get(), "binding", binding->c_str());
    const Settings paths = settingsFor(list);
    const bool listed = written && writePaths(paths.get(), withCustomKeybinding(readPaths(paths.get()), path, true));
    // GSettings writes asynchronously; this waits until the pending writes are done, so they are
    // not lost if the process ends soon after.
    g_settings_sync();
    if (!listed) return kUnwritable;
    return std::nullopt;
}

std::optional<std::string> GnomeCustomKeybindings::remove(const DesktopAction& action) {
    const Schema list = listSchema();
    const Schema entry = entrySchema();
    // Without the schemas there is nothing to remove, so this counts as success.
    if (!list || !entry) return std::nullopt;
    const std::string path = customKeybindingPath(action);
    const Settings paths = settingsFor(list);
    // When the list cannot be written, the entry keeps its values, so a path that is still listed
    // does not point to an emptied entry.
    if (!writePaths(paths.get(), withCustomKeybinding(readPaths(paths.get()), path, false))) {
        g_settings_sync();
        return kUnwritable;
    }
    // What the entry held goes too, now that no list names it.
    const Settings settings = settingsFor(entry, path.c_str());
    for (const char* key : {"name", "command", "binding"}) g_settings_reset(settings.get(), key);
    g_settings_sync();
    return std::nullopt;
}

}  // namespace parlex::os
