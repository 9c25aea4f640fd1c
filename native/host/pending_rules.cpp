/*
 * Picks the recordings that have to go and checks the ids that name them, working on values alone:
 * the current time comes in as a parameter and no file is touched.
 */
#include "host/pending_rules.h"

#include <QRegularExpression>
#include <algorithm>

namespace parlex::host {

std::vector<QString> recordingsToDrop(std::vector<KeptRecording> kept, qint64 now, const PendingLimits& limits) {
    // Equal times fall back to the id, so the choice does not depend on the order the recordings
    // came in.
    std::sort(kept.begin(), kept.end(), [](const KeptRecording& a, const KeptRecording& b) {
        return a.keptAt != b.keptAt ? a.keptAt < b.keptAt : a.id < b.id;
    });
    std::vector<QString> dropped;
    std::vector<KeptRecording> fresh;
    for (const KeptRecording& recording : kept) {
        if (now - recording.keptAt > limits.maxAgeMs) dropped.push_back(recording.id);
        else fresh.push_back(recording);
    }
    qint64 total = 0;
    for (const KeptRecording& recording : fresh) total += recording.bytes;
    auto oldest = fresh.begin();
    // With 12 fresh recordings and a count of 10 this sees 12, then 11, and stops at 10 if the
    // bytes fit too.
    while (oldest != fresh.end() && (fresh.end() - oldest > limits.count || total > limits.bytes)) {
        total -= oldest->bytes;
        dropped.push_back(oldest->id);
        ++oldest;
    }
    return dropped;
}

QString recordingId(qint64 keptAt, quint32 random) {
    return QStringLiteral("%1-%2").arg(keptAt).arg(random, 8, 16, QLatin1Char('0'));
}

bool isRecordingId(const QString& id) {
    // \A and \z tie the pattern to the whole string, where $ would also accept a trailing newline.
    static const QRegularExpression pattern(QStringLiteral("\\A[0-9]{1,16}-[0-9a-f]{8}\\z"));
    return pattern.match(id).hasMatch();
}

}  // namespace parlex::host
