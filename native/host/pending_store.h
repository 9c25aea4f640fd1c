#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

namespace parlex::host {

// What the page says about a recording it keeps.
struct RecordingDetails {
    QString appIdentifier;  // the application the dictation was for
    QString language;       // the dictation language setting it was made with
    qint64 durationMs = 0;
};

struct PendingRecording {
    QString id;
    RecordingDetails details;
    qint64 keptAt = 0;  // milliseconds since 1970
    qint64 bytes = 0;   // its file's size
};

// The recordings whose transcription failed, one file each in `folder` (created 0700): a line of
// JSON with the details and the time, then the encoded audio. Each file is written whole under a
// temporary name, flushed, made 0600 from its creation and renamed into place, so a crash leaves
// either the whole recording or none. Every change applies the limits of pending_rules.h.
class PendingStore {
public:
    using Clock = std::function<qint64()>;

    PendingStore(QString folder, Clock now);

    // Keeps `audio`; answers the kept recording or why it could not be written.
    std::variant<PendingRecording, QString> keep(const QByteArray& audio, const RecordingDetails& details);
    // The kept recordings, newest first. Those past the limits, unreadable files and what an
    // interrupted write left are deleted first.
    std::vector<PendingRecording> list();
    // The audio of a kept recording; nothing for an id the store did not make or no longer holds.
    std::optional<QByteArray> read(const QString& id) const;
    void discard(const QString& id);
    void discardAll();

private:
    QString pathOf(const QString& id) const;
    std::optional<QString> prepareFolder() const;

    QString folder_;
    Clock now_;
};

}  // namespace parlex::host
