/*
 * Keeps the last settings state and rebuilds it when the file's stamp differs. Each call to
 * current compares a fresh stamp with the stored one, and read replaces state and stamp together.
 */
#include "backend/settings_source.h"

#include <QDebug>
#include <QFile>
#include <sys/stat.h>

#include "backend/settings_file.h"

namespace parlex::backend {

SettingsSource::SettingsSource(QString path, SettingValues environment, QString listenText, bool allowRemote)
    : path_(std::move(path)),
      environment_(std::move(environment)),
      listenText_(std::move(listenText)),
      allowRemote_(allowRemote) {}

SettingsSource::Stamp SettingsSource::stamp() const {
    struct stat info {};
    if (::stat(QFile::encodeName(path_).constData(), &info) != 0) return {};
    // The inode reveals a file swapped for another with equal size and time.
    return {true, info.st_size, info.st_mtim.tv_sec * 1'000'000'000LL + info.st_mtim.tv_nsec, info.st_ino};
}

// The reference points at the stored state, which the next reread overwrites.
const SettingsState& SettingsSource::current(bool* changed) {
    const Stamp now = stamp();
    // Two stamps of a missing file are equal, so absence has to force a read by itself.
    const bool reread = !read_ || now != stamp_ || !now.exists;
    if (reread) read();
    if (changed) *changed = reread;
    return state_;
}

void SettingsSource::read() {
    // A missing file is made again from the template, as at the first start.
    const SettingsFileText file = readOrCreateSettingsFile(path_);
    // Taken after the call above, which may have just created the file.
    stamp_ = stamp();
    read_ = true;
    state_ = settingsState(path_, file.ok ? std::optional<QString>(file.text) : std::nullopt, file.text, environment_,
                           listenText_, allowRemote_);
    if (!state_.settings) {
        qWarning().noquote() << state_.problem;
        return;
    }
    // A valid state implies that this text parses, so the get below cannot throw.
    const auto values = parseSettingsFile(file.text);
    if (std::get<SettingValues>(values).contains(QStringLiteral("api_key")) && readableByOthers(path_)) {
        qWarning().noquote() << path_ << "holds the API key and other users can read it: run chmod 600" << path_;
    }
    if (const auto hint = missingKeyHint(*state_.settings, path_)) qWarning().noquote() << *hint;
}

}  // namespace parlex::backend
