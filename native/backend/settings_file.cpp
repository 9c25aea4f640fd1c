/*
 * Locates, creates and reads the settings file, and tells whether others may read it. Reading a
 * missing file first writes the template from settings.cpp, then goes through the same open and
 * read as an existing one.
 */
#include "backend/settings_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "backend/settings.h"

namespace parlex::backend {

namespace {

// Must run right after the failed call, before another one can overwrite errno.
QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Creates the file with owner-only permissions from the start, so the key is never readable by
// others, even for a moment. An existing file is left as it is.
std::optional<QString> createFile(const QString& path) {
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir(folder).exists()) {
        // mkpath makes the parents only; the last folder is left to mkdir, which takes the
        // owner-only mode.
        if (!QDir().mkpath(QFileInfo(folder).absolutePath())) return QStringLiteral("cannot create %1").arg(folder);
        // EEXIST means another process made the folder since the check, which is fine.
        if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST) return systemError();
    }
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    // O_EXCL makes open fail if the file appeared meanwhile. That counts as success, and the
    // caller reads the content found there.
    if (fd < 0) return errno == EEXIST ? std::nullopt : std::optional<QString>(systemError());
    const QByteArray text = settingsFileTemplate().toUtf8();
    const bool written = ::write(fd, text.constData(), static_cast<size_t>(text.size())) == text.size();
    ::close(fd);
    if (!written) return QStringLiteral("cannot write the new file");
    return std::nullopt;
}

}  // namespace

QString settingsFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/parlex/backend.ini");
}

SettingsFileText readOrCreateSettingsFile(const QString& path) {
    if (!QFileInfo::exists(path)) {
        if (const auto problem = createFile(path)) return {false, QStringLiteral("Cannot create %1: %2").arg(path, *problem)};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {false, QStringLiteral("Cannot read %1: %2").arg(path, file.errorString())};
    return {true, QString::fromUtf8(file.readAll())};
}

bool readableByOthers(const QString& path) {
    const QFileDevice::Permissions permissions = QFileInfo(path).permissions();
    // Either the group or the other read bit is enough.
    return permissions & (QFileDevice::ReadGroup | QFileDevice::ReadOther);
}

}  // namespace parlex::backend
