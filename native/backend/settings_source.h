#pragma once

#include <QString>

#include "backend/settings.h"

namespace parlex::backend {

// The server's settings from the settings file and the environment. The file is read again
// whenever it has changed since the last look, so that a key added while the server runs is used
// by the next call; the listen address stays the one the server started with.
class SettingsSource {
public:
    SettingsSource(QString path, SettingValues environment, QString listenText, bool allowRemote);

    // The settings for the file as it is now. `changed`, when given, tells whether the file was
    // read again for this answer.
    const SettingsState& current(bool* changed = nullptr);

    const QString& path() const { return path_; }

private:
    struct Stamp {
        bool exists = false;
        qint64 size = 0;
        qint64 modifiedNs = 0;
        quint64 inode = 0;
        bool operator==(const Stamp&) const = default;
    };
    Stamp stamp() const;
    void read();

    QString path_;
    SettingValues environment_;
    QString listenText_;
    bool allowRemote_;
    bool read_ = false;
    Stamp stamp_;
    SettingsState state_;
};

}  // namespace parlex::backend
