// The update rules that need no network: version order, the feed, trusted comments and which
// installations Parlex may replace.
#include <gtest/gtest.h>

#include "updates/installation.h"
#include "updates/minisign.h"
#include "updates/update_feed.h"
#include "updates/version_order.h"

using namespace parlex::updates;

// Rows are read as "is the candidate newer than the current version", so false stands for equal,
// older and unreadable alike.
TEST(VersionOrder, ComparesLikeReleaseNumbers) {
    struct Case {
        const char* candidate;
        const char* current;
        bool newer;
    };
    // "0.1.10" beats "0.1.9" because 10 > 9, although as text '1' sorts before '9'; the beta.10
    // row asks the same of pre-release identifiers. A leading zero makes "0.02.0" unreadable even
    // though 2 > 1. The twenty nines exceed what 64 bits hold, and must count as unreadable rather
    // than wrap to some number.
    for (const Case& c : std::initializer_list<Case>{
             {"0.1.2", "0.1.1", true},
             {"0.1.10", "0.1.9", true},  // numbers, not text
             {"1.0.0", "0.99.99", true},
             {"0.1.1", "0.1.1", false},
             {"0.1.0", "0.1.1", false},
             {"0.2.0-beta.1", "0.1.1", true},
             {"0.2.0-beta.1", "0.2.0", false},  // a pre-release comes before its release
             {"0.2.0-beta.10", "0.2.0-beta.9", true},
             {"0.2.0-rc.1", "0.2.0-beta.2", true},
             {"0.2.0-beta.1", "0.2.0-beta", true},  // more identifiers, the shared ones equal: newer
             {"0.2.0-beta", "0.2.0-beta.1", false},
             {"0.2.0+build.7", "0.2.0", false},  // build data plays no part
             {"0.2", "0.1.1", false},             // unreadable versions are never newer
             {"v0.2.0", "0.1.1", false},
             {"0.02.0", "0.1.1", false},
             {"0.2.0-", "0.1.1", false},
             {"99999999999999999999.0.0", "0.1.1", false},
             {"", "0.1.1", false},
         }) {
        // A failing row does not stop the loop, so the message has to name the pair.
        EXPECT_EQ(isNewerVersion(c.candidate, c.current), c.newer) << c.candidate << " after " << c.current;
    }
}

TEST(UpdateFeed, ReadsThisPlatformsEntryOrTheTopLevelDownload) {
    // The result holds either an offer or a QString with the reason for refusing. The Windows
    // entry comes first here, so taking the first entry instead of the matching one would give
    // signature "W".
    const auto platformFeed = parseFeed(R"({"version":"0.2.0","notes":"x","pub_date":"2026-01-01T00:00:00Z",
        "platforms":{"windows-x86_64":{"url":"https://h/w.exe","signature":"W"},
                     "linux-x86_64":{"url":"https://dl.example/dl/parlex%200.2.0?x=1","signature":"L"}}})",
                                        "linux-x86_64");
    // The reason is fetched only when the assertion fails; on success the variant holds no QString
    // and std::get would throw.
    ASSERT_TRUE(std::holds_alternative<FeedOffer>(platformFeed)) << std::get<QString>(platformFeed).toStdString();
    const FeedOffer& offer = std::get<FeedOffer>(platformFeed);
    EXPECT_EQ(offer.version, "0.2.0");
    EXPECT_EQ(offer.signature, "L");
    // The name is the last path segment, without the query and percent-decoded:
    // "parlex%200.2.0?x=1" loses "?x=1", then %20 becomes a blank.
    EXPECT_EQ(fileNameOf(offer.url), "parlex 0.2.0");

    // With no "platforms" object, the top-level url and signature serve as the download.
    const auto flatFeed = parseFeed(R"({"version":"0.2.0","url":"https://h/p","signature":"S"})", "linux-x86_64");
    ASSERT_TRUE(std::holds_alternative<FeedOffer>(flatFeed));
    EXPECT_EQ(std::get<FeedOffer>(flatFeed).signature, "S");
}

TEST(UpdateFeed, RefusesWhatIsNotAUsableFeed) {
    // The two "platforms" feeds have no top-level download: one lacks the linux-x86_64 entry, the
    // other gives it as a bare string instead of an object.
    for (const char* feed : {
             "<html>not json</html>",
             "[]",
             R"({"url":"https://h/p","signature":"S"})",                           // no version
             R"({"version":"latest","url":"https://h/p","signature":"S"})",       // unreadable version
             R"({"version":"0.2.0","platforms":{"windows-x86_64":{"url":"https://h/p","signature":"S"}}})",
             R"({"version":"0.2.0","platforms":{"linux-x86_64":"https://h/p"}})",
             R"({"version":"0.2.0","url":"https://h/p"})",                        // no signature
             R"({"version":"0.2.0","url":"http://h/p","signature":"S"})",          // not HTTPS
             R"({"version":"0.2.0","url":"file:///etc/passwd","signature":"S"})",
             R"({"version":"0.2.0","url":"https://h/","signature":"S"})",          // names no file
         }) {
        EXPECT_TRUE(std::holds_alternative<QString>(parseFeed(feed, "linux-x86_64"))) << feed;
    }
}

TEST(TrustedComment, ReadsNamedFieldsSeparatedByBlanksOrTabs) {
    const auto fields = trustedCommentFields("timestamp:1700000000\tfile:parlex-0.2.0 version:0.2.0 hashed");
    // Must stop the test on failure, since the lines below dereference the result.
    ASSERT_TRUE(fields);
    EXPECT_EQ(fields->at("file"), "parlex-0.2.0");
    EXPECT_EQ(fields->at("version"), "0.2.0");
    // A word without a colon is skipped and does not spoil the fields around it.
    EXPECT_EQ(fields->count("hashed"), 0u);
    // A second `version:` could make the comment say two things: it is not read at all.
    EXPECT_FALSE(trustedCommentFields("version:0.2.0 file:a version:9.9.9"));
}

TEST(Installation, ParlexReplacesOnlyItsOwnWritablePerUserInstallation) {
    struct Case {
        const char* what;
        InstallationFacts facts;
        InstallationKind kind;
    };
    // In order, as the rows show: under /usr, marker present, executable belongs to this user,
    // writable. Each row below differs from this one in a single fact, so every condition is shown
    // to be enough by itself to refuse ownership.
    const InstallationFacts own{false, true, true, true};
    for (const Case& c : std::initializer_list<Case>{
             {"per-user installation with its marker", own, InstallationKind::ParlexOwned},
             {"under /usr, even when writable and marked", {true, true, true, true}, InstallationKind::ManagedElsewhere},
             {"no marker (a build tree, a copy)", {false, false, true, true}, InstallationKind::ManagedElsewhere},
             {"another user's executable", {false, true, false, true}, InstallationKind::ManagedElsewhere},
             {"not writable", {false, true, true, false}, InstallationKind::ManagedElsewhere},
         }) {
        EXPECT_EQ(classifyInstallation(c.facts), c.kind) << c.what;
    }
}
