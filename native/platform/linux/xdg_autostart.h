#pragma once

#include <QByteArray>
#include <QString>

#include "platform/start_at_login.h"

namespace parlex::os {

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

class XdgAutostart : public StartAtLogin {
public:
    // `folder` holds the entry; `executable` is what the entry starts.
    XdgAutostart(QString folder, QString executable);

    StartAtLoginState read() override;
    // Writes the entry (creating the folder) or removes it, then reads the state back.
    std::variant<StartAtLoginState, std::string> set(bool enabled) override;

private:
    QString file() const;

    QString folder_;
    QString executable_;
};

}  // namespace parlex::os
