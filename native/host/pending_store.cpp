/*
 * Keeps recordings as single files and has no index beside them: the folder is read again on each
 * listing, so the files themselves are the state. Keeping one prepares the folder, writes the
 * details line and the audio in one go, then runs the listing for its cleanup. The listing removes
 * leftovers, parses the details line of each file, lets recordingsToDrop choose what exceeds the
 * limits and deletes that. Reading and discarding go straight from an id to its path, so both
 * check the form of the id first.
 */
#include "host/pending_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "host/pending_rules.h"

namespace parlex::host {

namespace {

const QString kSuffix = QStringLiteral(".rec");
const QString kPartSuffix = QStringLiteral(".part");
// The details line is short; a longer first line is not one of ours.
constexpr qint64 kDetailsLimit = 64 * 1024;

// Reads errno, so it has to run right after the failed call, before another system call can
// overwrite it. The two-argument arg() fills both places at once, so a "%1" inside a path is not
// replaced in turn.
QString systemError(const QString& what) {
    return QStringLiteral("%1: %2").arg(what, QString::fromLocal8Bit(std::strerror(errno)));
}

QByteArray detailsLine(const RecordingDetails& details, qint64 keptAt) {
    const QJsonObject line{
        {"appIdentifier", details.appIdentifier},
        {"language", details.language},
        {"durationMs", details.durationMs},
        {"keptAt", keptAt},
    };
    // Compact JSON escapes line breaks inside strings, so the first raw newline in the file is the
    // one added here, and the audio starts right behind it.
    return QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n';
}

// A single write() may take only part of the data, so the loop goes on from `done` until all of it
// is out. An interrupted call is repeated; a result of zero counts as failure, which keeps the
// loop from spinning. On failure errno is left for the caller's message.
bool writeAll(int fd, const QByteArray& data) {
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t written = ::write(fd, data.constData() + done, static_cast<size_t>(data.size() - done));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        done += written;
    }
    return true;
}

// Writes `data` to `path` through `part`: created 0600, flushed, renamed, the folder flushed.
std::optional<QString> writeAtomically(const QString& folder, const QString& part, const QString& path,
                                       const QByteArray& data) {
    const QByteArray partName = QFile::encodeName(part);
    // O_EXCL makes an existing part file an error instead of overwriting it, and O_NOFOLLOW
    // refuses a symbolic link in its place.
    const int fd = ::open(partName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return systemError(QStringLiteral("cannot create %1").arg(part));
    // The flush comes before the rename, so the final name never points at data that has not
    // reached the disk.
    const bool written = writeAll(fd, data) && ::fsync(fd) == 0;
    // The message is built before close(), which may change errno.
    const QString writeError = written ? QString() : systemError(QStringLiteral("cannot write %1").arg(part));
    ::close(fd);
    // After a failed write the rename is not attempted; either failure removes the part file,
    // again only after the message has taken errno.
    if (!written || ::rename(partName.constData(), QFile::encodeName(path).constData()) != 0) {
        const QString error = written ? systemError(QStringLiteral("cannot rename %1").arg(part)) : writeError;
        ::unlink(partName.constData());
        return error;
    }
    const int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The recording is already in place under its final name here, so a folder that cannot be
    // opened or flushed does not turn the result into an error.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return std::nullopt;
}

// Answers nothing for a file that cannot be opened, lacks a complete details line or has a field
// missing or of the wrong type. The size reported is that of the whole file, details line
// included, as in keep().
std::optional<PendingRecording> readDetails(const QString& path, const QString& id) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray line = file.readLine(kDetailsLimit);
    // readLine() stops at the limit, so a missing newline means a line that is too long or was cut
    // off.
    if (!line.endsWith('\n')) return std::nullopt;
    // Text that does not parse gives an empty object, which the type checks below then reject.
    const QJsonObject details = QJsonDocument::fromJson(line).object();
    const QJsonValue keptAt = details.value("keptAt");
    const QJsonValue durationMs = details.value("durationMs");
    if (!details.value("appIdentifier").isString() || !details.value("language").isString() || !keptAt.isDouble() ||
        !durationMs.isDouble()) {
        return std::nullopt;
    }
    return PendingRecording{
        id,
        {details.value("appIdentifier").toString(), details.value("language").toString(), durationMs.toInteger()},
        keptAt.toInteger(),
        file.size(),
    };
}

}  // namespace

PendingStore::PendingStore(QString folder, Clock now) : folder_(std::move(folder)), now_(std::move(now)) {}

QString PendingStore::pathOf(const QString& id) const {
    return folder_ + QLatin1Char('/') + id + kSuffix;
}

std::optional<QString> PendingStore::prepareFolder() const {
    if (!QDir().mkpath(folder_)) return QStringLiteral("cannot create the folder %1").arg(folder_);
    // Applied on every keep, so a folder that already existed with wider permissions is narrowed
    // too.
    if (::chmod(QFile::encodeName(folder_).constData(), 0700) != 0) {
        return systemError(QStringLiteral("cannot restrict the folder %1").arg(folder_));
    }
    return std::nullopt;
}

std::variant<PendingRecording, QString> PendingStore::keep(const QByteArray& audio, const RecordingDetails& details) {
    if (auto problem = prepareFolder()) return *problem;
    // The clock is read once, so the id, the details line and the returned recording carry the
    // same time.
    const qint64 keptAt = now_();
    const QString id = recordingId(keptAt, QRandomGenerator::system()->generate());
    const QByteArray contents = detailsLine(details, keptAt) + audio;
    const QString part = folder_ + QStringLiteral("/.") + id + kPartSuffix;
    if (auto problem = writeAtomically(folder_, part, pathOf(id), contents)) return *problem;
    // Called for its side effects: it applies the limits now that the new file counts.
    list();
    return PendingRecording{id, details, keptAt, contents.size()};
}

std::vector<PendingRecording> PendingStore::list() {
    const QDir dir(folder_);
    // Writes are whole within one call: a part file found now was left by a write a crash ended.
    for (const QString& part : dir.entryList({QStringLiteral(".*") + kPartSuffix}, QDir::Files | QDir::Hidden)) {
        QFile::remove(dir.filePath(part));
    }
    std::vector<PendingRecording> kept;
    for (const QString& name : dir.entryList({QStringLiteral("*") + kSuffix}, QDir::Files)) {
        const QString id = name.chopped(kSuffix.size());
        // A .rec file whose name is not an id is passed over, neither listed nor deleted.
        if (!isRecordingId(id)) continue;
        if (auto recording = readDetails(dir.filePath(name), id)) kept.push_back(*recording);
        else QFile::remove(dir.filePath(name));
    }
    std::vector<KeptRecording> sizes;
    for (const PendingRecording& recording : kept) sizes.push_back({recording.id, recording.keptAt, recording.bytes});
    // Age and order come from the time in the details line, not from the one in the file name.
    const std::vector<QString> dropped = recordingsToDrop(sizes, now_());
    for (const QString& id : dropped) QFile::remove(pathOf(id));
    std::erase_if(kept, [&](const PendingRecording& recording) {
        return std::find(dropped.begin(), dropped.end(), recording.id) != dropped.end();
    });
    // The exact reverse of the order in recordingsToDrop, so what would be dropped next stands
    // last.
    std::sort(kept.begin(), kept.end(), [](const PendingRecording& a, const PendingRecording& b) {
        return a.keptAt != b.keptAt ? a.keptAt > b.keptAt : a.id > b.id;
    });
    return kept;
}

std::optional<QByteArray> PendingStore::read(const QString& id) const {
    // An accepted id holds only digits, a-f and a dash, so the path built from it stays inside the
    // folder.
    if (!isRecordingId(id)) return std::nullopt;
    QFile file(pathOf(id));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray line = file.readLine(kDetailsLimit);
    if (!line.endsWith('\n')) return std::nullopt;
    // The first line has been consumed, so this is the audio alone; a recording without audio
    // gives an empty array, not nullopt.
    return file.readAll();
}

void PendingStore::discard(const QString& id) {
    if (isRecordingId(id)) QFile::remove(pathOf(id));
}

void PendingStore::discardAll() {
    // Going through list() also clears part files and unreadable recordings on the way.
    for (const PendingRecording& recording : list()) QFile::remove(pathOf(recording.id));
}

}  // namespace parlex::host
