// Replacing a per-user installation: the new file takes the old one's place in one rename, the old
// one is kept until the new one has started, and a failure leaves the installation as it was.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>

#include "update_test_support.h"
#include "updates/executable_swap.h"
#include "updates/installation.h"

using namespace parlex::updates;
using update_test::readAll;
using update_test::writeAll;

namespace {

// The two contents differ in text and by 1000 bytes in length, so a cut-short or mixed file cannot
// pass for either.
const QByteArray kOld = QByteArray("#!/bin/sh\necho old\n");
const QByteArray kNew = QByteArray("#!/bin/sh\necho new\n") + QByteArray(1000, '#');

// Takes a staged file through creation, writing and finishing, then hands its ownership to the
// caller. The checks are EXPECT because ASSERT returns no value and compiles only in void
// functions; if creation failed, std::get throws instead.
StagedFile stage(const std::string& executable, const QByteArray& content) {
    auto created = StagedFile::createBeside(executable);
    EXPECT_TRUE(std::holds_alternative<StagedFile>(created));
    StagedFile staged = std::move(std::get<StagedFile>(created));
    // An empty optional means success; otherwise it holds the reason as text.
    EXPECT_EQ(staged.write(content.constData(), static_cast<std::size_t>(content.size())), std::nullopt);
    EXPECT_EQ(staged.finish(), std::nullopt);
    return staged;
}

// Hidden entries are included because the staged and the kept file both start with a dot and would
// otherwise go unnoticed. Sorting by name lets the result be compared with a fixed list.
QStringList folderEntries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

}  // namespace

TEST(ExecutableSwap, PutsTheUpdateInPlaceAndKeepsTheRunningVersionUntilTheNextStart) {
    QTemporaryDir dir;
    const QString executable = dir.filePath("parlex");
    writeAll(executable, kOld);
    // An unusual mode, so finding it again after the swap shows that the new file took it over
    // from the old one.
    ASSERT_EQ(chmod(executable.toLocal8Bit().constData(), 0750), 0);

    StagedFile staged = stage(executable.toStdString(), kNew);
    // The stale download made by hand further down carries the same prefix, and removeLeftovers
    // must delete that one.
    EXPECT_TRUE(QFileInfo(QString::fromStdString(staged.path())).fileName().startsWith(".parlex.update-"));
    const auto digest = staged.digest();
    ASSERT_TRUE(std::holds_alternative<Blake2b512>(digest));
    EXPECT_EQ(std::get<Blake2b512>(digest), update_test::digestOf(kNew));

    ASSERT_EQ(staged.replace(executable.toStdString()), std::nullopt);
    EXPECT_EQ(readAll(executable), kNew);
    struct stat info {};
    ASSERT_EQ(stat(executable.toLocal8Bit().constData(), &info), 0);
    // st_mode also holds the file type; the mask leaves the permission, setuid, setgid and sticky
    // bits.
    EXPECT_EQ(info.st_mode & 07777, 0750u);
    // The staged name is gone, since the file itself was moved into place and not copied.
    EXPECT_EQ(folderEntries(dir.path()), (QStringList{".parlex.previous", "parlex"}));
    EXPECT_EQ(readAll(dir.filePath(".parlex.previous")), kOld);

    // The new version started: what the update kept in reserve goes, and a stale download with it.
    writeAll(dir.filePath(".parlex.update-abc123"), "half a download");
    // A file of the user's own in the same folder, which the cleanup must leave alone.
    writeAll(dir.filePath("notes.txt"), "mine");
    removeLeftovers(executable.toStdString());
    EXPECT_EQ(folderEntries(dir.path()), (QStringList{"notes.txt", "parlex"}));
}

// Putting back works once per update: the second call has no kept version left and returns false.
TEST(ExecutableSwap, APreviousVersionCanBePutBack) {
    QTemporaryDir dir;
    const QString executable = dir.filePath("parlex");
    writeAll(executable, kOld);
    StagedFile staged = stage(executable.toStdString(), kNew);
    ASSERT_EQ(staged.replace(executable.toStdString()), std::nullopt);
    EXPECT_TRUE(restorePreviousVersion(executable.toStdString()));
    EXPECT_EQ(readAll(executable), kOld);
    EXPECT_FALSE(restorePreviousVersion(executable.toStdString()));
}

// The staged file goes out of scope without replace being called, so its destructor has to delete
// it from the folder.
TEST(ExecutableSwap, ADownloadThatIsNotInstalledLeavesNothingBehind) {
    QTemporaryDir dir;
    const QString executable = dir.filePath("parlex");
    writeAll(executable, kOld);
    { StagedFile staged = stage(executable.toStdString(), kNew); }
    EXPECT_EQ(folderEntries(dir.path()), QStringList{"parlex"});
    EXPECT_EQ(readAll(executable), kOld);
}

// A file system with no room left for the download: the write fails with a clear reason and the
// installation stays as it was, byte for byte. Needs the right to mount a small tmpfs.
TEST(ExecutableSwap, AFullDiskRefusesTheDownloadAndKeepsTheInstallation) {
    QTemporaryDir dir;
    const QByteArray folder = dir.path().toLocal8Bit();
    // Mounted before anything is written, so that the executable and the download share the same
    // 64 KiB.
    if (mount("tmpfs", folder.constData(), "tmpfs", 0, "size=64k") != 0) GTEST_SKIP() << "cannot mount a tmpfs here";
    const QString executable = dir.filePath("parlex");
    writeAll(executable, QByteArray(40 * 1024, 'o'));

    auto created = StagedFile::createBeside(executable.toStdString());
    ASSERT_TRUE(std::holds_alternative<StagedFile>(created));
    std::optional<std::string> failure;
    {
        // Moved out of the outer variant so that the staged file is destroyed at the end of this
        // block, before the folder is listed and the partial download must be gone.
        StagedFile staged = std::move(std::get<StagedFile>(created));
        const QByteArray piece(16 * 1024, 'n');
        // The executable takes 40 of the 64 KiB, leaving at most 24. The loop offers up to 128 KiB
        // in pieces of 16, so the space must run out, and it stops at the first failure to keep
        // that reason.
        for (int i = 0; i < 8 && !failure; ++i) failure = staged.write(piece.constData(), piece.size());
    }
    EXPECT_EQ(failure, std::optional<std::string>("not enough disk space for the update"));
    EXPECT_EQ(readAll(executable), QByteArray(40 * 1024, 'o'));
    EXPECT_EQ(folderEntries(dir.path()), QStringList{"parlex"});
    // The mount has to go before the temporary directory is deleted, because a mount point cannot
    // be removed. MNT_DETACH takes it out of the tree even if something still uses it.
    umount2(folder.constData(), MNT_DETACH);
}

// bin/parlex is only a link to lib/parlex/parlex. The marker lies beside the target and not beside
// the link, so the probe has to resolve the link before it looks.
TEST(InstallationProbe, FindsTheMarkerBesideTheRealExecutable) {
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("lib/parlex");
    QDir(dir.path()).mkpath("bin");
    const QString executable = dir.filePath("lib/parlex/parlex");
    writeAll(executable, kOld);
    ASSERT_TRUE(QFile::link(executable, dir.filePath("bin/parlex")));

    EXPECT_EQ(probeInstallation(dir.filePath("bin/parlex").toStdString()).kind, InstallationKind::ManagedElsewhere);
    writeAll(dir.filePath(QString("lib/parlex/") + kUserInstallMarker), "");
    const Installation found = probeInstallation(dir.filePath("bin/parlex").toStdString());
    EXPECT_EQ(found.kind, InstallationKind::ParlexOwned);
    // The expected path is made canonical too, since the temporary directory may itself be reached
    // through a link.
    EXPECT_EQ(QString::fromStdString(found.executable), QFileInfo(executable).canonicalFilePath());
}

// Root may write anywhere, so only an unprivileged user sees these refusals; `make test` runs the
// installation tests again as such a user.
TEST(InstallationProbe, AnExecutableOrFolderTheUserCannotWriteIsNotParlexs) {
    if (geteuid() == 0) GTEST_SKIP() << "every write is allowed to root";
    struct Case {
        const char* what;
        mode_t folder;
        mode_t executable;
        InstallationKind kind;
    };
    // Mode 0500 takes away the owner's write permission but still lets him read and enter. Both
    // the folder and the executable must be writable for Parlex to own the installation; the
    // marker alone is not enough.
    for (const Case& c : std::initializer_list<Case>{
             {"both writable", 0700, 0700, InstallationKind::ParlexOwned},
             {"a folder the user cannot write", 0500, 0700, InstallationKind::ManagedElsewhere},
             {"an executable the user cannot write", 0700, 0500, InstallationKind::ManagedElsewhere},
         }) {
        QTemporaryDir dir;
        const QString executable = dir.filePath("parlex");
        writeAll(executable, kOld);
        writeAll(dir.filePath(kUserInstallMarker), "");
        ASSERT_EQ(chmod(executable.toLocal8Bit().constData(), c.executable), 0);
        // The folder's mode is changed last, because no file could be created in it once it is
        // 0500.
        ASSERT_EQ(chmod(dir.path().toLocal8Bit().constData(), c.folder), 0);
        EXPECT_EQ(probeInstallation(executable.toStdString()).kind, c.kind) << c.what;
        // Gives the write permission back, or the temporary directory could not delete its
        // contents.
        chmod(dir.path().toLocal8Bit().constData(), 0700);
    }
}
