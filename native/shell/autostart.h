#pragma once

#include <QByteArray>
#include <QString>
#include <variant>

#include "bridge/command_bridge.h"

namespace parlex::shell {

// Starting Parlex at login through the user's XDG autostart entry, `parlex.desktop` in the
// autostart folder of the user's configuration folder.

// The autostart folder: $XDG_CONFIG_HOME/autostart when that is an absolute path, otherwise
// $HOME/.config/autostart.
QString autostartFolder(const QString& xdgConfigHome, const QString& home);
QString autostartFolder();

// One argument of a desktop entry's Exec key, quoted and escaped so that the desktop runs exactly
// `argument` whatever characters it holds.
QString execArgument(const QString& argument);

// The entry that starts `executable` at login without showing the dashboard.
QByteArray autostartEntry(const QString& executable);

// Whether the desktop starts an entry with this content: not when it is hidden or switched off.
bool entryStartsAtLogin(const QByteArray& content);

struct AutostartState {
    bool enabled = false;
    QString file;
};

// Why the entry could not be read or changed, naming the file or folder.
struct AutostartFailure {
    QString text;
};

class Autostart {
public:
    // `folder` holds the entry; `executable` is what the entry starts.
    Autostart(QString folder, QString executable);

    // The state the entry on disk gives now.
    std::variant<AutostartState, AutostartFailure> read() const;
    // Writes the entry (creating the folder) or removes it, then reads the state back.
    std::variant<AutostartState, AutostartFailure> set(bool enabled) const;

    // get_start_at_login, answering {enabled, file} with `enabled` null for an entry that cannot be
    // read, and set_start_at_login {enabled}, answering the same or failing with the reason.
    void registerCommands(bridge::CommandBridge& bridge) const;

private:
    QString file() const;

    QString folder_;
    QString executable_;
};

}  // namespace parlex::shell
