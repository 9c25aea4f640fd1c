// The recordings kept after a failed transcription: the limits over a fake clock, the files in a
// temporary folder, and the page's arguments checked before they reach a path.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "host/pending_commands.h"
#include "host/pending_rules.h"
#include "host/pending_store.h"

using namespace parlex;
using host::KeptRecording;

namespace {

// Times are in milliseconds and sizes in bytes. The fixed kNow lets expected ages and ids be
// worked out by hand; its thirteen digits come back as the front of the ids.
constexpr qint64 kDay = 24LL * 60 * 60 * 1000;
constexpr qint64 kMiB = 1LL << 20;
constexpr qint64 kNow = 1'700'000'000'000;

// Only the RIFF, WAVE and fmt markers are real; the size field is zero and the rest is `fill`. The
// length is 4 + 4 + 8 + 32 bytes plus `samples`, so wav(1000) gives 1048 bytes.
QByteArray wav(qsizetype samples, char fill = 'a') {
    return QByteArray("RIFF") + QByteArray(4, '\0') + QByteArray("WAVEfmt ") + QByteArray(32 + samples, fill);
}

// The mask leaves the nine permission bits, without the file type, so the result compares directly
// with values such as 0700. If stat fails, the test is marked failed and the zeroed struct gives
// 0.
mode_t modeOf(const QString& path) {
    struct stat info {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    return info.st_mode & 0777;
}

}  // namespace

// `dropped` is compared as a sequence, so it must list the ids in the order they are dropped,
// oldest first.
struct DropCase {
    const char* name;
    std::vector<KeptRecording> kept;
    std::vector<QString> dropped;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// DropCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const DropCase& c, std::ostream* out) { *out << c.name; }

class PendingLimitsTable : public testing::TestWithParam<DropCase> {};

TEST_P(PendingLimitsTable, DropsTheOldestPastTheLimits) {
    EXPECT_EQ(host::recordingsToDrop(GetParam().kept, kNow), GetParam().dropped);
}

// Ids count up with time: the highest is kept at kNow and each lower one a second earlier. With a
// count of 11, "11" is at kNow and "1" ten seconds before it.
std::vector<KeptRecording> recordings(int count, qint64 bytes) {
    std::vector<KeptRecording> kept;
    // Listed newest first, as a folder may list them in any order.
    for (int i = count; i >= 1; --i) kept.push_back({QString::number(i), kNow - (count - i) * 1000, bytes});
    return kept;
}

// The cases sit on both sides of three limits: ten recordings, 50 MiB in all and seven days.
// Dropping goes on until the rest fits: with 30 MiB of old recordings and a new one of 45,
// removing "a" leaves 65, "b" 55 and "c" 45. The newest stays while older ones can make room.
INSTANTIATE_TEST_SUITE_P(
    Cases, PendingLimitsTable,
    testing::Values(DropCase{"ten_of_any_age_within_the_week_stay", recordings(10, kMiB), {}},
                    DropCase{"the_eleventh_drops_the_oldest", recordings(11, kMiB), {"1"}},
                    DropCase{"thirteen_drop_the_three_oldest", recordings(13, kMiB), {"1", "2", "3"}},
                    DropCase{"exactly_fifty_mebibytes_stay", recordings(5, 10 * kMiB), {}},
                    DropCase{"one_byte_over_fifty_drops_the_oldest",
                             {{"old", kNow - 2, 25 * kMiB}, {"mid", kNow - 1, 25 * kMiB}, {"new", kNow, 1}},
                             {"old"}},
                    DropCase{"a_large_new_one_drops_several_old_ones",
                             {{"a", kNow - 3, 10 * kMiB}, {"b", kNow - 2, 10 * kMiB}, {"c", kNow - 1, 10 * kMiB},
                              {"new", kNow, 45 * kMiB}},
                             {"a", "b", "c"}},
                    DropCase{"seven_days_old_stays_one_more_millisecond_goes",
                             {{"week", kNow - 7 * kDay, 1}, {"older", kNow - 7 * kDay - 1, 1}},
                             {"older"}},
                    DropCase{"expired_ones_go_before_the_count_is_taken",
                             [] {
                                 // Ten fresh recordings already fill the count. Once "stale" has
                                 // expired, ten remain, so "1" must not be dropped as well.
                                 auto kept = recordings(10, 1);
                                 kept.push_back({"stale", kNow - 8 * kDay, 1});
                                 return kept;
                             }(),
                             {"stale"}},
                    DropCase{"a_time_after_now_counts_as_new", {{"ahead", kNow + kDay, 1}}, {}}),
    [](const testing::TestParamInfo<DropCase>& info) { return std::string(info.param.name); });

// The form is the time in decimal, a hyphen and eight lowercase hex digits, with nothing before or
// after. The refused ids each break one part of it: a path around it, capitals, seven hex digits,
// a suffix, no time, or a time of seventeen digits. The trailing newline matters because a pattern
// ending in `$` can match just before one.
TEST(PendingRecordingIds, OnlyTheStoresOwnFormNamesAFile) {
    const QString id = host::recordingId(kNow, 0x0a1b2c3d);
    EXPECT_EQ(id, "1700000000000-0a1b2c3d");
    EXPECT_TRUE(host::isRecordingId(id));
    EXPECT_TRUE(host::isRecordingId(host::recordingId(5, 0)));
    for (const char* bad : {"", "../1700000000000-0a1b2c3d", "1700000000000-0a1b2c3d/..", "1700000000000-0A1B2C3D",
                            "1700000000000-0a1b2c3", "1700000000000-0a1b2c3d.rec", "/etc/passwd", "1700000000000-0a1b2c3d\n",
                            "-0a1b2c3d", "12345678901234567-0a1b2c3d"}) {
        EXPECT_FALSE(host::isRecordingId(QString::fromLatin1(bad))) << bad;
    }
}

// Each test gets its own temporary home and a store whose clock the test moves by changing now_.
class PendingStoreOnDisk : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(home_.isValid()); }

    QString folder() const { return home_.path() + "/parlex/pending"; }

    // If the store answers with its other alternative, the expectation records the failure and
    // std::get then throws, which ends the test.
    host::PendingRecording keep(const QByteArray& audio, const QString& app = "/usr/bin/gedit") {
        auto kept = store_.keep(audio, {app, "fr", 1500});
        EXPECT_TRUE(std::holds_alternative<host::PendingRecording>(kept));
        return std::get<host::PendingRecording>(kept);
    }

    // The order of these members matters: store_ takes its path from home_ when it is built, and
    // its clock reads now_ through `this`. Being declared last, it is also destroyed before the
    // folder is removed.
    QTemporaryDir home_;
    qint64 now_ = kNow;
    host::PendingStore store_{home_.path() + "/parlex/pending", [this] { return now_; }};
};

// The audio is filled with newlines because the details stand on a line of their own ahead of it
// in the file. Only the first newline may end that line; the others must come back as audio.
TEST_F(PendingStoreOnDisk, KeepsEachRecordingPrivatelyWithItsDetailsAndGivesItBack) {
    const QByteArray audio = wav(1000, '\n');
    const host::PendingRecording kept = keep(audio);
    EXPECT_EQ(kept.keptAt, kNow);
    EXPECT_EQ(modeOf(folder()), 0700u);
    EXPECT_EQ(modeOf(folder() + "/" + kept.id + ".rec"), 0600u);
    // Hidden files are listed too, so a leftover temporary file with a leading dot would fail
    // this.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden), QStringList{kept.id + ".rec"});

    // A fresh store over the same folder, as after a restart.
    host::PendingStore restarted(folder(), [this] { return now_; });
    const auto listed = restarted.list();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].id, kept.id);
    EXPECT_EQ(listed[0].details.appIdentifier, "/usr/bin/gedit");
    EXPECT_EQ(listed[0].details.language, "fr");
    EXPECT_EQ(listed[0].details.durationMs, 1500);
    EXPECT_EQ(listed[0].keptAt, kNow);
    EXPECT_EQ(restarted.read(kept.id), audio);

    restarted.discard(kept.id);
    EXPECT_TRUE(restarted.list().empty());
    EXPECT_EQ(restarted.read(kept.id), std::nullopt);
}

// Twelve recordings are kept a second apart, ids[i] at kNow + i * 1000. The limit of ten leaves
// ids[2] to ids[11], and the listing runs from the newest to the oldest.
TEST_F(PendingStoreOnDisk, AppliesTheLimitsAsTimeGoesOnAndListsTheNewestFirst) {
    std::vector<QString> ids;
    for (int i = 0; i < 12; ++i) {
        ids.push_back(keep(wav(100)).id);
        now_ += 1000;
    }
    auto listed = store_.list();
    ASSERT_EQ(listed.size(), 10u);
    EXPECT_EQ(listed.front().id, ids.back());
    EXPECT_EQ(listed.back().id, ids[2]);
    EXPECT_EQ(store_.read(ids[0]), std::nullopt) << "the oldest went when the eleventh came";

    // The seven-day cutoff now falls at kNow + 5,500 ms. Those kept at 2,000 to 5,000 ms are past
    // it and those at 6,000 to 11,000 ms remain, which makes six. The files are counted after
    // list(), which has to remove expired ones from disk as well as leave them out.
    now_ = kNow + 7 * kDay + 5'500;
    listed = store_.list();
    ASSERT_EQ(listed.size(), 6u) << "those kept more than seven days ago are gone";
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files).size(), 6);

    store_.discardAll();
    EXPECT_TRUE(QDir(folder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// Files are written behind the store's back after it has been built, so the cleaning has to happen
// when it lists, not only at the start.
TEST_F(PendingStoreOnDisk, WhatACrashLeftOrAnotherProgramWroteIsCleanedUp) {
    const host::PendingRecording kept = keep(wav(10));
    const auto write = [&](const QString& name, const QByteArray& data) {
        QFile file(folder() + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    };
    // In turn: an unfinished write with its JSON cut short, a recording without details, one whose
    // appIdentifier is a number rather than a string, and a file whose name is not the store's.
    // The first three must go; the last must stay.
    write(".1700000000001-00000001.part", "{\"appIdentifier\":\"\"");
    write("1700000000002-00000002.rec", "no details line");
    write("1700000000003-00000003.rec", "{\"appIdentifier\":1}\nRIFF");
    write("notes.txt", "left alone");

    const auto listed = store_.list();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].id, kept.id);
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden), (QStringList{kept.id + ".rec", "notes.txt"}));
}

// Drives the store through the bridge as the page does, with JSON arguments in and an envelope out
// that holds either `ok` or a `code`.
TEST_F(PendingStoreOnDisk, TheHostCallsCheckEveryArgumentFromThePage) {
    auto store = std::make_shared<host::PendingStore>(folder(), [this] { return now_; });
    bridge::CommandBridge bridge;
    host::registerPendingCommands(bridge, store);
    // The callback writes to a local by reference, so this helper relies on the bridge answering
    // before call() returns.
    const auto call = [&](const char* name, const QByteArray& args) {
        QJsonObject answer;
        bridge.call("main", name, args, [&](const QByteArray& envelope) { answer = QJsonDocument::fromJson(envelope).object(); });
        return answer;
    };
    const QByteArray audio = wav(64);
    const auto keepArgs = [&](const QByteArray& base64, const char* language = "auto", double duration = 2000) {
        return QJsonDocument(QJsonObject{{"audio", QString::fromLatin1(base64)}, {"appIdentifier", "/usr/bin/gedit"},
                                         {"language", language}, {"durationMs", duration}})
            .toJson();
    };

    const QJsonObject kept = call("keep_pending_recording", keepArgs(audio.toBase64())).value("ok").toObject();
    const QString id = kept.value("id").toString();
    EXPECT_TRUE(host::isRecordingId(id));
    EXPECT_EQ(kept.value("durationMs"), 2000);
    EXPECT_EQ(call("list_pending_recordings", "{}").value("ok").toArray(), QJsonArray{kept});
    EXPECT_EQ(call("read_pending_recording", QByteArray(R"({"id":")") + id.toLatin1() + "\"}").value("ok"),
              QString::fromLatin1(audio.toBase64()));

    // One fault in each: text that is not base64, base64 of something other than a WAV, a language
    // that looks like a path, a negative duration, and a duration far beyond what a 64-bit integer
    // can hold.
    const std::vector<QByteArray> refusedKeeps{
        keepArgs("not base64!"),
        keepArgs(QByteArray("plain text, not a WAV file, long enough to pass the size check............").toBase64()),
        keepArgs(audio.toBase64(), "../en"),
        keepArgs(audio.toBase64(), "en", -1),
        keepArgs(audio.toBase64(), "en", 1e300),
    };
    for (const QByteArray& args : refusedKeeps) EXPECT_EQ(call("keep_pending_recording", args).value("code"), "invalid_arguments") << args.constData();
    // The 48 header bytes take this just over 50 MiB, so the limit applies to the whole decoded
    // file, not to the samples alone.
    const QByteArray tooLarge = wav(50 * kMiB).toBase64();
    EXPECT_EQ(call("keep_pending_recording", keepArgs(tooLarge)).value("code"), "invalid_arguments");

    // The file lies one level above the store's folder, exactly where the id "../secret" would
    // lead once ".rec" is added. A real file there means that a path slipping through would read
    // or delete something.
    QFile outside(home_.path() + "/parlex/secret.rec");
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write("{}\nsecret");
    outside.close();
    for (const char* name : {"read_pending_recording", "discard_pending_recording"}) {
        for (const char* args : {R"({"id":"../secret"})", R"({"id":"/etc/passwd"})", R"({"id":""})"}) {
            EXPECT_EQ(call(name, args).value("code"), "invalid_arguments") << name << " " << args;
        }
    }
    EXPECT_TRUE(outside.exists());
    // A well-formed id with no recording behind it passes the argument check and fails later,
    // hence the different code.
    EXPECT_EQ(call("read_pending_recording", R"({"id":"1700000000000-00000000"})").value("code"), "failed");

    // A missing `ok` would be Undefined, which does not equal Null, so success has to be stated in
    // the envelope.
    EXPECT_EQ(call("discard_all_pending_recordings", "{}").value("ok"), QJsonValue::Null);
    EXPECT_EQ(call("list_pending_recordings", "{}").value("ok").toArray(), QJsonArray{});
}
