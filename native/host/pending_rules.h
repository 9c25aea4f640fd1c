#pragma once

#include <QString>
#include <QtGlobal>
#include <vector>

namespace parlex::host {

// What may stay kept of the recordings whose transcription failed, and how they are named. Pure:
// the store applies these over its folder.

struct PendingLimits {
    int count = 10;
    qint64 bytes = qint64(50) << 20;
    qint64 maxAgeMs = qint64(7) * 24 * 60 * 60 * 1000;
};

inline constexpr PendingLimits kPendingLimits{};

struct KeptRecording {
    QString id;
    qint64 keptAt;  // milliseconds since 1970
    qint64 bytes;   // the recording's file on disk
};

// The ids of the recordings to delete: every one older than the age limit, then the oldest of the
// rest until the count and size limits hold. A recording kept "in the future" (the clock was set
// back) counts as new.
std::vector<QString> recordingsToDrop(std::vector<KeptRecording> kept, qint64 now, const PendingLimits& limits = kPendingLimits);

// A recording's id: its time and a random number, "1700000000000-0a1b2c3d".
QString recordingId(qint64 keptAt, quint32 random);

// Whether `id` has the form recordingId makes; only such ids ever name a file.
bool isRecordingId(const QString& id);

}  // namespace parlex::host
