/*
 * Checks rules the host can apply without opening a window: where the bar sits in a work area,
 * what the content security policy says, which addresses may be requested and how accelerators are
 * parsed. Most tests pass values straight in and compare the result. The accelerator table is
 * different: its rows come from a JSON fixture in the source tree, are parsed into chords, and are
 * spelled back as text to be compared with the fixture. The tests share no state and can run in
 * any order.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "host/app_config.h"
#include "shell/accelerator.h"
#include "shell/origin_guard.h"
#include "windows/placement.h"


using namespace parlex;

namespace parlex::windows {
// Placed in Point's own namespace, where GoogleTest's lookup finds it, so a failed placement
// prints its coordinates.
void PrintTo(const Point& point, std::ostream* out) { *out << "(" << point.x << ", " << point.y << ")"; }
}  // namespace parlex::windows

TEST(BarPlacement, CentresEighteenAboveTheWorkAreaBottom) {
    // The work area is in device pixels, the bar's size and the result in scaled ones. 2880 by
    // 1680 at 1.5 is 1920 by 1120, so x is (1920 - 168) / 2 = 876 and y is 1120 - 18 - 18 = 1084,
    // one 18 being the bar's height and the other the gap.
    EXPECT_EQ(windows::barPlacement(windows::WorkArea{0, 0, 2880, 1680, 1.5}, 168, 18), (windows::Point{876, 1084}));
    // The work area's own origin is added: 1920 + (1280 - 440) / 2 = 2340.
    EXPECT_EQ(windows::barPlacement(windows::WorkArea{1920, 0, 1280, 770, 1}, 440, 64), (windows::Point{2340, 688}));
    EXPECT_EQ(windows::barPlacement(windows::WorkArea{0, 0, 1281, 800, 1}, 1, 1), (windows::Point{640, 781}));
    // Below a top panel, and on a monitor stacked below another.
    EXPECT_EQ(windows::barPlacement(windows::WorkArea{1920, 40, 1920, 1040, 1}, 440, 64), (windows::Point{2660, 998}));
    // The origin is scaled as well: 1080 / 1.5 = 720, and 720 + 1120 - 18 - 18 = 1804.
    EXPECT_EQ(windows::barPlacement(windows::WorkArea{0, 1080, 2880, 1680, 1.5}, 168, 18), (windows::Point{876, 1804}));
    // Without a work area there is no position, rather than a made-up one.
    EXPECT_EQ(windows::barPlacement(std::nullopt, 168, 18), std::nullopt);
    // Halves move away from zero on both sides. Adding 0.5 and rounding down would give -2 here.
    EXPECT_EQ(windows::roundHalfAway(-2.5), -3);
    EXPECT_EQ(windows::roundHalfAway(2.5), 3);
}

TEST(SecurityPolicy, DirectivesInOrderWithTheBackendOrigins) {
    // The whole text is compared, so adding, dropping or reordering a directive shows up here.
    EXPECT_EQ(host::contentSecurityPolicy(""),
              "default-src 'self'; img-src 'self' data: blob:; "
              "style-src 'self' 'unsafe-inline'; connect-src 'self' https://*.convex.cloud wss://*.convex.cloud; "
              "media-src 'self' blob: mediastream:");
    // A backend gives two sources, its own origin and the web socket one: https goes with wss,
    // http with ws. The trailing slash is dropped and a port is kept.
    EXPECT_TRUE(host::contentSecurityPolicy("https://happy-otter-123.convex.cloud/")
                    .contains("connect-src 'self' https://happy-otter-123.convex.cloud wss://happy-otter-123.convex.cloud;"));
    EXPECT_TRUE(host::contentSecurityPolicy("http://127.0.0.1:4010").contains("http://127.0.0.1:4010 ws://127.0.0.1:4010;"));
}

TEST(OriginGuard, AllowsOnlyTheAppAndTheBackend) {
    const QUrl backend("http://127.0.0.1:4010");
    EXPECT_TRUE(shell::isAllowedRequest(QUrl("parlex://app/assets/x.js"), backend));
    EXPECT_TRUE(shell::isAllowedRequest(QUrl("http://127.0.0.1:4010/api/action"), backend));
    EXPECT_TRUE(shell::isAllowedRequest(QUrl("ws://127.0.0.1:4010/api/sync"), backend));
    // The port is part of the origin, so another service on the same machine is refused.
    EXPECT_FALSE(shell::isAllowedRequest(QUrl("http://127.0.0.1:4011/api/action"), backend));
    // The app's scheme is not enough; the host must be "app" too.
    EXPECT_FALSE(shell::isAllowedRequest(QUrl("parlex://other/index.html"), backend));
    EXPECT_FALSE(shell::isAllowedRequest(QUrl("https://example.org/"), backend));
    EXPECT_FALSE(shell::isAllowedRequest(QUrl("file:///etc/passwd"), backend));
    // With no backend set, hosts under convex.cloud are allowed, but only over an encrypted
    // scheme, as the next line shows.
    EXPECT_TRUE(shell::isAllowedRequest(QUrl("https://a.convex.cloud/api"), QUrl()));
    EXPECT_FALSE(shell::isAllowedRequest(QUrl("http://a.convex.cloud/api"), QUrl()));
}

namespace {

// The one spelling of a chord's keys the pages compare bindings by: modifiers in the order super,
// ctrl, alt, shift, then the key in lower case.
std::string spelling(const os::KeyChord& chord) {
    // Indexed by the numeric value of NamedKey, so the order must follow that enum up to the last
    // key before F1. The empty first entry keeps the place of None, which is handled before the
    // lookup.
    static const char* const kNamed[] = {"", "space", "enter", "tab", "escape", "backspace", "delete", "insert",
                                         "home", "end", "pageup", "pagedown", "up", "down", "left", "right"};
    std::string out;
    for (const auto& [modifier, name] : {std::pair{os::Modifier::Super, "super"}, {os::Modifier::Control, "ctrl"},
                                         {os::Modifier::Alt, "alt"}, {os::Modifier::Shift, "shift"}}) {
        if (os::has(chord.modifiers, modifier)) out += std::string(name) + "+";
    }
    const auto named = static_cast<int>(chord.key.named);
    // The key is a character here. Nothing is lower-cased at this point, so the spelling relies on
    // the parser having stored letters in lower case already.
    if (chord.key.named == os::NamedKey::None) {
        QString character = QString::fromUcs4(&chord.key.character, 1);
        return out + character.toStdString();
    }
    // Counts from F1, so F12 is 11 places on and gives "f12". This must come before the table
    // lookup, as function keys lie past the table's end.
    if (named >= static_cast<int>(os::NamedKey::F1)) return out + "f" + std::to_string(named - static_cast<int>(os::NamedKey::F1) + 1);
    return out + kNamed[named];
}

}  // namespace

// The pages tell bindings apart by their own reading of an accelerator; the host grabs by its parse.
// Both read the same table of accelerators and the keys they name.
TEST(Accelerators, NameTheKeysThePagesSeeInThem) {
    // The macro has to be a string literal, because it is joined to the rest of the path at
    // compile time. The test then works from whatever directory it is run in.
    QFile table(QStringLiteral(PARLEX_SOURCE_DIR "/tests/fixtures/accelerators.json"));
    ASSERT_TRUE(table.open(QIODevice::ReadOnly));
    // A row is a pair: the accelerator first, then the spelling the pages give it.
    for (const QJsonValue& row : QJsonDocument::fromJson(table.readAll()).object().value("same").toArray()) {
        const QString accelerator = row.toArray().at(0).toString();
        const auto parsed = shell::parseAccelerator(accelerator);
        ASSERT_TRUE(std::holds_alternative<os::KeyChord>(parsed)) << accelerator.toStdString();
        EXPECT_EQ(spelling(std::get<os::KeyChord>(parsed)), row.toArray().at(1).toString().toStdString()) << accelerator.toStdString();
    }
}

TEST(Accelerators, ParseModifiersAndKeys) {
    using os::Key;
    using os::KeyChord;
    using os::Modifier;
    using os::NamedKey;
    // The texts are read as UTF-8, which the É below needs to arrive as one character.
    const auto parse = [](const char* text) { return shell::parseAccelerator(QString::fromUtf8(text)); };
    const Modifier ctrlShift = Modifier::Control | Modifier::Shift;
    EXPECT_EQ(std::get<KeyChord>(parse("CmdOrCtrl+Shift+Space")), (KeyChord{ctrlShift, Key{NamedKey::Space}}));
    // Case is ignored in modifiers and keys, and the letter is stored in lower case; Shift is kept
    // as a modifier only.
    EXPECT_EQ(std::get<KeyChord>(parse("ctrl+SHIFT+k")), (KeyChord{ctrlShift, Key{NamedKey::None, U'k'}}));
    EXPECT_EQ(std::get<KeyChord>(parse("Alt+F12")), (KeyChord{Modifier::Alt, Key{os::functionKey(12)}}));
    EXPECT_EQ(std::get<KeyChord>(parse("Super+ArrowUp")), (KeyChord{Modifier::Super, Key{NamedKey::Up}}));
    // The first plus separates and the last one is the key, so this is the same chord as
    // "Ctrl+Plus" on the next line.
    EXPECT_EQ(std::get<KeyChord>(parse("Ctrl++")), (KeyChord{Modifier::Control, Key{NamedKey::None, U'+'}}));
    EXPECT_EQ(std::get<KeyChord>(parse("Ctrl+Plus")), (KeyChord{Modifier::Control, Key{NamedKey::None, U'+'}}));
    EXPECT_EQ(std::get<KeyChord>(parse("Ctrl+/")), (KeyChord{Modifier::Control, Key{NamedKey::None, U'/'}}));
    EXPECT_EQ(std::get<KeyChord>(parse("Ctrl+É")), (KeyChord{Modifier::Control, Key{NamedKey::None, U'é'}}));
    EXPECT_EQ(std::get<KeyChord>(parse("PageDown")), (KeyChord{Modifier::None, Key{NamedKey::PageDown}}));
    // Refused in turn: nothing at all, a modifier without a key, an unknown modifier, a function
    // key that is too high, a plus key followed by more parts, an unknown key name and a control
    // character. The parser then returns a QString instead of a chord.
    for (const char* bad : {"", "Ctrl+", "Hyper+K", "Ctrl+F25", "Ctrl++Shift+K", "Ctrl+NoSuchKey", "Ctrl+\x01"}) {
        EXPECT_TRUE(std::holds_alternative<QString>(parse(bad))) << bad;
    }
}
