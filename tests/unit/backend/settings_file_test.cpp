// The settings file on disk: created for its owner alone whatever the user's umask, an existing
// file read as it is. `make test` runs these again as an unprivileged user.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QTemporaryDir>

#include "backend/settings.h"
#include "backend/settings_file.h"

using namespace parlex::backend;

namespace {

mode_t modeOf(const QString& path) {
    struct stat info {};
    EXPECT_EQ(stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    return info.st_mode & 07777;
}

}  // namespace

TEST(SettingsFileOnDisk, ANewFileAndItsFolderAreTheOwnersAloneWhateverTheUmask) {
    QTemporaryDir home;
    const QString path = home.filePath("config/parlex/backend.ini");
    const mode_t previous = umask(0);
    const SettingsFileText created = readOrCreateSettingsFile(path);
    umask(previous);

    ASSERT_TRUE(created.ok) << created.text.toStdString();
    EXPECT_EQ(created.text, settingsFileTemplate());
    EXPECT_EQ(modeOf(path), 0600u);
    EXPECT_EQ(modeOf(home.filePath("config/parlex")), 0700u);
    EXPECT_FALSE(readableByOthers(path));
}

TEST(SettingsFileOnDisk, AnExistingFileIsReadAsItIsAndAnOpenOneIsNoticed) {
    QTemporaryDir home;
    const QString path = home.filePath("backend.ini");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("api_key = sk-mine-123456\n");
    }
    ASSERT_EQ(chmod(QFile::encodeName(path).constData(), 0644), 0);

    const SettingsFileText read = readOrCreateSettingsFile(path);
    ASSERT_TRUE(read.ok) << read.text.toStdString();
    EXPECT_EQ(read.text, "api_key = sk-mine-123456\n");
    EXPECT_EQ(modeOf(path), 0644u);
    EXPECT_TRUE(readableByOthers(path));
}
