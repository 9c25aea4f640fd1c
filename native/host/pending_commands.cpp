/*
 * Guards the store of kept recordings: requests are checked here, passed to the store and answered
 * as JSON. Keeping a recording decodes the audio, checks its header and size and then its details,
 * and reaches the store only if all of these pass. Commands that name a recording check the form
 * of the id first. Bad arguments fail with "invalid_arguments", while the store's own failures go
 * without that code.
 */
#include "host/pending_commands.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>
#include <cmath>

#include "host/pending_rules.h"

namespace parlex::host {

namespace {

using bridge::CheckedArgs;
using bridge::Outcome;

// Compared with QString::size(), so it counts UTF-16 units, not bytes.
constexpr qsizetype kAppIdentifierLimit = 4096;
// One day, 86,400,000 ms; a duration of exactly that length is still accepted.
constexpr double kDurationLimitMs = 24.0 * 60 * 60 * 1000;

Outcome refused(const QString& text) {
    return Outcome::failure(text, QStringLiteral("invalid_arguments"));
}

QJsonObject recordingJson(const PendingRecording& recording) {
    return {
        {"id", recording.id},
        {"appIdentifier", recording.details.appIdentifier},
        {"language", recording.details.language},
        {"durationMs", recording.details.durationMs},
        {"keptAt", recording.keptAt},
    };
}

Outcome json(const QJsonValue& value) {
    return Outcome::result(bridge::jsonText(value));
}

// Looks at the markers only: "RIFF" at byte 0 and "WAVE" at byte 8, passing over the size field
// between them. A plain PCM header takes 44 bytes, so a file of just that length, with no samples,
// is refused.
bool isWav(const QByteArray& audio) {
    return audio.size() > 44 && audio.startsWith("RIFF") && audio.mid(8, 4) == "WAVE";
}

bool isLanguage(const QString& language) {
    // The anchors make the whole text match, and \z, unlike $, does not let a final line break
    // through. "pt-BR" passes; "pt_BR" and an empty text do not.
    static const QRegularExpression pattern(QStringLiteral("\\A[A-Za-z0-9-]{1,35}\\z"));
    return pattern.match(language).hasMatch();
}

// Gives the cleaned details or the text of the first problem found; later arguments are then not
// examined.
std::variant<RecordingDetails, QString> checkedDetails(const CheckedArgs& args) {
    const QString appIdentifier = args.value("appIdentifier").toString();
    const QString language = args.value("language").toString();
    const double durationMs = args.value("durationMs").toDouble();
    if (appIdentifier.size() > kAppIdentifierLimit) return QStringLiteral("the application identifier is too long");
    if (!isLanguage(language)) return QStringLiteral("the language is not a language code");
    // The finite test is needed for NaN, which compares false with both bounds and would slip past
    // them. The range also keeps the rounding below within qint64: 1499.6 becomes 1500.
    if (!std::isfinite(durationMs) || durationMs < 0 || durationMs > kDurationLimitMs) {
        return QStringLiteral("the duration is out of range");
    }
    return RecordingDetails{appIdentifier, language, static_cast<qint64>(std::llround(durationMs))};
}

}  // namespace

QString pendingRecordingsFolder() {
    // GenericDataLocation carries no application name, so Parlex's own folder is appended. This
    // only composes the path and creates nothing.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/parlex/pending");
}

void registerPendingCommands(bridge::CommandBridge& bridge, std::shared_ptr<PendingStore> store) {
    bridge.handle("keep_pending_recording", [store](const CheckedArgs& args) {
        // Without the abort option Qt skips characters that are not base64 and decodes the rest,
        // which would keep damaged audio as if it were whole.
        const auto decoded = QByteArray::fromBase64Encoding(args.value("audio").toString().toLatin1(),
                                                            QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded || !isWav(*decoded)) return refused(QStringLiteral("the audio is not a base64 WAV file"));
        // Measured on the decoded bytes; the base64 text is about a third longer, four characters
        // for every three bytes.
        if (decoded.decoded.size() > kPendingLimits.bytes) return refused(QStringLiteral("the recording is too large to keep"));
        const auto details = checkedDetails(args);
        if (const auto* problem = std::get_if<QString>(&details)) return refused(*problem);
        const auto kept = store->keep(*decoded, std::get<RecordingDetails>(details));
        if (const auto* problem = std::get_if<QString>(&kept)) return Outcome::failure(*problem);
        return json(recordingJson(std::get<PendingRecording>(kept)));
    });
    bridge.handle("list_pending_recordings", [store](const CheckedArgs&) {
        QJsonArray recordings;
        for (const PendingRecording& recording : store->list()) recordings.append(recordingJson(recording));
        return json(recordings);
    });
    bridge.handle("read_pending_recording", [store](const CheckedArgs& args) {
        const QString id = args.value("id").toString();
        // Checked before the store sees the id. The message repeats at most 40 characters of it,
        // so an overlong argument is not echoed whole.
        if (!isRecordingId(id)) return refused(QStringLiteral("`%1` is not a kept recording's id").arg(id.left(40)));
        const auto audio = store->read(id);
        if (!audio) return Outcome::failure(QStringLiteral("no kept recording %1").arg(id));
        // Base64 is plain ASCII, so the Latin-1 conversion loses nothing.
        return json(QString::fromLatin1(audio->toBase64()));
    });
    bridge.handle("discard_pending_recording", [store](const CheckedArgs& args) {
        const QString id = args.value("id").toString();
        if (!isRecordingId(id)) return refused(QStringLiteral("`%1` is not a kept recording's id").arg(id.left(40)));
        store->discard(id);
        return Outcome::null();
    });
    bridge.handle("discard_all_pending_recordings", [store](const CheckedArgs&) {
        store->discardAll();
        return Outcome::null();
    });
}

}  // namespace parlex::host
