/*
 * Checks the helpers around a backend on the user's own machine: reading its listen address from
 * the build's URL, writing its login entry, interpreting the unit states of the user manager, and
 * shaping the answer about its state. They are called directly with strings and plain structs, so
 * no service is started or queried.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include "host/local_backend_commands.h"
#include "platform/linux/user_unit_backend.h"
#include "platform/linux/xdg_autostart.h"

using namespace parlex;

TEST(LocalBackend, ABuildForThisMachineSaysWhereTheBackendListens) {
    struct Case {
        const char* url;
        std::optional<QString> listen;
    };
    // An address comes back for plain HTTP on a loopback host, with port 80 filled in when the URL
    // names none and a closing slash dropped. HTTPS, another machine, a URL with a user name and
    // unreadable input all give nullopt.
    const std::vector<Case> cases{
        {"http://127.0.0.1:3210", "127.0.0.1:3210"},
        {"http://127.0.0.1:3210/", "127.0.0.1:3210"},
        {"http://localhost:4000", "localhost:4000"},
        {"http://127.0.0.2", "127.0.0.2:80"},
        {"http://[::1]:3210", "[::1]:3210"},
        {"https://127.0.0.1:3210", std::nullopt},
        {"http://192.168.1.20:3210", std::nullopt},
        {"https://happy-otter-123.convex.cloud", std::nullopt},
        {"http://user:pw@127.0.0.1:3210", std::nullopt},
        {"", std::nullopt},
        {"not an address", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(host::localBackendListen(c.url), c.listen) << c.url;
}

TEST(LocalBackend, TheLoginEntryStartsTheInstalledBackendOnTheBuildsAddress) {
    const QByteArray entry = os::backendLoginEntry("/home/a b/.local/opt/parlex/bin/parlex-backend", "127.0.0.1:4000");
    // The path contains a space, so it must be quoted in Exec, or it would be split into two
    // arguments. The surrounding newlines make sure the whole line is matched.
    EXPECT_TRUE(entry.contains("\nExec=\"/home/a b/.local/opt/parlex/bin/parlex-backend\" --listen 127.0.0.1:4000\n"));
    EXPECT_TRUE(entry.startsWith("[Desktop Entry]\nType=Application\n"));
    EXPECT_TRUE(os::entryStartsAtLogin(entry));
}

TEST(LocalBackend, UnitStatesFromTheUserManager) {
    for (const char* state : {"enabled", "enabled-runtime"}) EXPECT_TRUE(os::unitStartsAtLogin(state)) << state;
    // The empty string is a state of its own here and counts as not enabled.
    for (const char* state : {"disabled", "static", "masked", "linked", "indirect", ""}) {
        EXPECT_FALSE(os::unitStartsAtLogin(state)) << state;
    }
    for (const char* state : {"active", "activating", "reloading"}) EXPECT_TRUE(os::unitRunning(state)) << state;
    for (const char* state : {"inactive", "failed", "deactivating", ""}) EXPECT_FALSE(os::unitRunning(state)) << state;
}

TEST(LocalBackend, PathsUnderTheHomeAreShownFromTilde) {
    EXPECT_EQ(host::pathForShowing("/home/u/.config/parlex/backend.ini", "/home/u"), "~/.config/parlex/backend.ini");
    EXPECT_EQ(host::pathForShowing("/home/u/.config/parlex/backend.ini", "/home/u/"), "~/.config/parlex/backend.ini");
    // "/home/u" is a prefix of this path as text but not as a directory, so the path stays as it
    // is.
    EXPECT_EQ(host::pathForShowing("/home/user2/backend.ini", "/home/u"), "/home/user2/backend.ini");
    // With the root as home every absolute path would lie under it, so nothing is shortened.
    EXPECT_EQ(host::pathForShowing("/etc/parlex/backend.ini", "/"), "/etc/parlex/backend.ini");
}

TEST(LocalBackend, AnswerShapes) {
    const auto json = [](const os::LocalBackendState& state) {
        return QJsonDocument::fromJson(host::localBackendJson(state, "/home/u")).object();
    };
    // The unknown running state must appear in the JSON as null, not be left out or turned into
    // false.
    const os::LocalBackendState parlexRun{os::BackendRunner::Parlex, false, std::nullopt, "/home/u/.config/parlex/backend.ini"};
    EXPECT_EQ(json(parlexRun), (QJsonObject{{"local", true},
                                            {"manager", "parlex"},
                                            {"atLogin", false},
                                            {"active", QJsonValue::Null},
                                            {"settingsFile", "~/.config/parlex/backend.ini"}}));
    // The settings file lies outside the home passed to the helper above, so its full path is
    // kept.
    const os::LocalBackendState managed{os::BackendRunner::SessionManager, true, true, "/srv/backend.ini"};
    EXPECT_EQ(json(managed).value("manager"), "session");
    EXPECT_EQ(json(managed).value("active"), true);
    EXPECT_EQ(json(managed).value("settingsFile"), "/srv/backend.ini");
}
