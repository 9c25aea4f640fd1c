#pragma once

#include <QString>

namespace parlex::backend {

// The settings file in the user's config folder: $XDG_CONFIG_HOME/parlex/backend.ini, by default
// ~/.config/parlex/backend.ini.
QString settingsFilePath();

// The file's text. A missing file is created first, from the template, readable and writable by
// its owner only (and its folder too when it is created). A failure is the message to show.
struct SettingsFileText {
    bool ok = false;
    QString text;  // the file's text, or the message of the failure
};
SettingsFileText readOrCreateSettingsFile(const QString& path);

// True when users other than the owner may read the file.
bool readableByOthers(const QString& path);

}  // namespace parlex::backend
