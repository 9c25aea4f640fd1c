// The whole host, built over the fake platform: every call of the host API is served, calls that
// touch other applications run off the GUI thread while the others keep answering, and the window
// shapes, shortcuts and events reach the platform and the pages.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <atomic>
#include <future>
#include <memory>

#include "bridge/command_table.h"
#include "host/application.h"
#include "host/local_backend_commands.h"
#include "host/remote_control.h"
#include "platform/fake/fake_platform.h"
#include "shell/app_scheme.h"
#include "shell/event_hub.h"
#include "shell/web_window.h"

namespace parlex {
namespace {

// Runs the event loop until `done` or `limitMs` have passed.
template <typename Done>
bool spinUntil(Done done, int limitMs = 5000) {
    // One pass handles what is pending for at most 20 ms and returns at once when nothing is, so
    // this loop polls rather than sleeps. Answers posted from other threads are handled inside it,
    // which is how `done` comes to change.
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < limitMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asked once more after the loop, so a condition that came true in the last pass counts even
    // if the limit ran out. A `done` that stays false turns the function into a plain wait that
    // keeps the event loop running.
    return done();
}

// Each test gets its own application, fake platform and data directory. Tests drive the host as a
// page would, through `call`, and read or steer the other side through the public fields of
// `platform_`.
class HostOverFakePlatform : public testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here skips the test body, so no test runs with `app_` still null.
        // TearDown runs all the same, and resetting a null pointer does nothing.
        ASSERT_TRUE(home_.isValid());
        // Set before the application is built, so that whatever it looks up under XDG_DATA_HOME is
        // in the temporary directory and not in the user's own data. The variable belongs to the
        // whole process, so each test sets it again.
        qputenv("XDG_DATA_HOME", home_.path().toUtf8());
        app_ = std::make_unique<host::Application>(true, remote_, platform_);
    }

    // The application goes first, while the remote control and the platform it was built with
    // still exist. The order of the members below gives the same guarantee, since they are
    // destroyed from last to first.
    void TearDown() override { app_.reset(); }

    // A page's call: the answer envelope as JSON, once it has come back to the GUI thread.
    QJsonObject call(const char* name, const char* args = "{}") {
        // Stays empty until the callback has run, which tells an answer that has not come from one
        // that is empty.
        std::optional<QByteArray> answer;
        app_->commands().call(QStringLiteral("main"), QString::fromLatin1(name), args, [&](const QByteArray& envelope) {
            EXPECT_EQ(QThread::currentThread(), qApp->thread()) << name << " answered off the GUI thread";
            answer = envelope;
        });
        // Waiting has to run the event loop: an answer made on another thread comes back to the
        // GUI thread through it, so a blocking wait here would never end. A call answered at once
        // passes without a single turn of the loop.
        EXPECT_TRUE(spinUntil([&] { return answer.has_value(); })) << name << " never answered";
        // A missing answer is read as `{}`, whose `ok` is undefined. That differs from null, so
        // the tests that expect `QJsonValue::Null` for a call with no result fail on a lost answer
        // and on an error envelope alike.
        return QJsonDocument::fromJson(answer.value_or("{}")).object();
    }

    // Declared before `app_`, as are the next two members, so that it outlives the application.
    QTemporaryDir home_;
    host::RemoteControl remote_;
    os::FakeDesktopPlatform platform_;
    std::unique_ptr<host::Application> app_;
};

TEST_F(HostOverFakePlatform, ServesEveryCallOfTheTable) {
    // A call added to the table without a handler in the host appears in this list by name.
    EXPECT_EQ(app_->commands().unhandled(), QStringList());
}

// While one insertion waits for the user to let go of a key, the pages' other calls are answered;
// calls that touch applications wait their turn and run in order.
TEST_F(HostOverFakePlatform, ApplicationCallsRunOffTheGuiThreadOneAtATime) {
    // The promise plays the held key: the chord handler blocks on the future until the test sets
    // the value. A shared future can be waited on again should a second chord be sent.
    std::promise<void> keysReleased;
    std::shared_future<void> released = keysReleased.get_future().share();
    // Atomic because the chord handler writes it on its own thread while the test reads it on the
    // GUI thread.
    std::atomic<bool> chordOffGuiThread{false};
    platform_.text.keyboard.onChord = [&](const os::Chord&) {
        chordOffGuiThread = QThread::currentThread() != qApp->thread();
        released.wait();
    };
    platform_.text.accessibility.focused.reset();

    // A plain vector is enough, because both callbacks are run on the GUI thread.
    std::vector<QString> order;
    // Goes straight to the bridge instead of through the fixture's `call`, which would wait five
    // seconds for an answer that cannot come before the key is released further down.
    app_->commands().call("main", "insert_text", R"({"text":"first","strategy":"clipboard"})",
                          [&](const QByteArray&) { order.push_back("insert"); });
    app_->commands().call("main", "write_clipboard", R"({"text":"second"})",
                          [&](const QByteArray&) { order.push_back("write"); });

    // Both calls here spin the event loop until they are answered, while the insertion is under
    // way. Had either been queued behind it, `call` would time out and report that it was never
    // answered.
    EXPECT_EQ(call("is_shortcut_registered", R"({"accelerator":"Ctrl+K"})").value("ok"), false);
    EXPECT_EQ(call("emit_dictation_state", R"({"state":{"active":true,"level":0.5}})").value("ok"), QJsonValue::Null);
    // The loop has turned by now, so an answer to the write would have had a chance to arrive. It
    // waits behind the insertion although it needs no key itself.
    EXPECT_TRUE(order.empty());

    // Has to come before the wait for both answers: until then the insertion holds the thread that
    // the write needs too.
    keysReleased.set_value();
    ASSERT_TRUE(spinUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<QString>{"insert", "write"}));
    EXPECT_TRUE(chordOffGuiThread);
    // The write ran after the whole insertion, so its text is the one left on the clipboard.
    EXPECT_EQ(platform_.text.clipboard.readText(os::Selection::Clipboard), "second");
}

TEST_F(HostOverFakePlatform, ShortcutsGoThroughTheGrabberAndReachThePagesAsEvents) {
    std::vector<QString> events;
    QObject::connect(&app_->events(), &shell::EventHub::delivered,
                     [&](const QString&, const QString& name, const QString& payload) {
                         if (name == "global-shortcut") events.push_back(payload);
                     });
    EXPECT_EQ(call("register_shortcut", R"({"accelerator":"CmdOrCtrl+Shift+Space","name":"Dictée"})").value("ok"),
              QJsonValue::Null);
    // CmdOrCtrl stands for Control on this platform, so the accelerator reaches the grabber as
    // Control, Shift and the named key Space.
    const os::KeyChord chord{os::Modifier::Control | os::Modifier::Shift, os::Key{os::NamedKey::Space}};
    ASSERT_EQ(platform_.grabber.grabbed, std::vector<os::KeyChord>{chord});
    EXPECT_EQ(platform_.grabber.lastName, "Dictée");

    // The second press without a release is what a held key's repeat looks like. Three reports
    // give two events, one Pressed and one Released, so a page can toggle on Pressed without
    // seeing it twice.
    platform_.grabber.press(chord, true);
    platform_.grabber.press(chord, true);
    platform_.grabber.press(chord, false);
    // The payload carries the accelerator as the page spelled it, with CmdOrCtrl and not Ctrl, so
    // the page can compare it with the string it registered.
    EXPECT_EQ(events, (std::vector<QString>{R"({"accelerator":"CmdOrCtrl+Shift+Space","state":"Pressed"})",
                                            R"({"accelerator":"CmdOrCtrl+Shift+Space","state":"Released"})"}));

    // The fake is told to refuse this chord before it is asked for. A letter key is given by its
    // lower-case character with no named key, which is what `Alt+Q` has to parse to for the
    // refusal to match.
    platform_.grabber.refusals.push_back({os::KeyChord{os::Modifier::Alt, os::Key{os::NamedKey::None, U'q'}},
                                          os::GrabFailure::Taken});
    const QJsonObject refused = call("register_shortcut", R"({"accelerator":"Alt+Q"})");
    EXPECT_EQ(refused.value("code"), "taken");
    EXPECT_EQ(call("register_shortcut", R"({"accelerator":"Ctrl+Nope"})").value("code"), "unparsable");

    // Another spelling than the one registered: Ctrl and CmdOrCtrl give the same chord here, and
    // the grab is found by chord, not by text.
    EXPECT_EQ(call("unregister_shortcut", R"({"accelerator":"Ctrl+Shift+Space"})").value("ok"), QJsonValue::Null);
    EXPECT_TRUE(platform_.grabber.grabbed.empty());
}

// Where the desktop answers later, the pages hear that it did and read its answers for the
// accelerators registered now; an answer stays with its chord when the pages take it again.
TEST_F(HostOverFakePlatform, TheDesktopsLaterAnswersReachThePages) {
    int told = 0;
    QObject::connect(&app_->events(), &shell::EventHub::delivered, [&](const QString&, const QString& name, const QString&) {
        if (name == "shortcut-outcomes") ++told;
    });
    call("register_shortcut", R"({"accelerator":"CmdOrCtrl+Shift+Space","name":"Dictation"})");
    call("register_shortcut", R"({"accelerator":"Alt+F5","name":"Palette"})");
    EXPECT_EQ(call("get_shortcut_outcomes").value("ok"), QJsonArray());

    const os::KeyChord dictation{os::Modifier::Control | os::Modifier::Shift, os::Key{os::NamedKey::Space}};
    const os::KeyChord palette{os::Modifier::Alt, os::Key{os::functionKey(5)}};
    platform_.grabber.listener.outcome(dictation, {std::nullopt, "Ctrl+Alt+D"});
    platform_.grabber.listener.outcome(palette, {os::GrabFailure::Refused, {}});
    platform_.grabber.listener.outcome(palette, {os::GrabFailure::Refused, {}});
    EXPECT_EQ(told, 2) << "an answer told again unchanged is no news";
    const QJsonArray answers{
        QJsonObject{{"accelerator", "CmdOrCtrl+Shift+Space"}, {"failure", QJsonValue::Null}, {"keys", "Ctrl+Alt+D"}},
        QJsonObject{{"accelerator", "Alt+F5"}, {"failure", "refused"}, {"keys", QJsonValue::Null}},
    };
    EXPECT_EQ(call("get_shortcut_outcomes").value("ok"), answers);

    call("unregister_all_shortcuts");
    EXPECT_EQ(call("get_shortcut_outcomes").value("ok"), QJsonArray());
    call("register_shortcut", R"({"accelerator":"CmdOrCtrl+Shift+Space","name":"Dictation"})");
    call("register_shortcut", R"({"accelerator":"Alt+F5","name":"Palette"})");
    EXPECT_EQ(call("get_shortcut_outcomes").value("ok"), answers);
}

// The host owns every shape: a surface's size and whether it floats on every workspace.
TEST_F(HostOverFakePlatform, ShapesTheWindowsForEachSurface) {
    ASSERT_EQ(call("prepare_main_window", R"({"focus":false,"surface":"palette"})").value("ok"), QJsonValue::Null);
    QWidget* main = nullptr;
    // The window is looked for among the top-level widgets by type and label, since other windows
    // of the host are in that list too.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        const auto* window = qobject_cast<shell::WebWindow*>(widget);
        if (window && window->label() == "main") main = widget;
    }
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->size(), QSize(760, 560));
    EXPECT_TRUE(main->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    // Each entry pairs a native window id with whether that window floats on every workspace; the
    // last one is the state now in force.
    EXPECT_TRUE(platform_.windowSystem.workspaceChanges.back().second);
    // Put on top after it is shown, the panel keeps the native window the desktop was told about.
    spinUntil([] { return false; }, 500);
    // Changing a window's flags can make Qt create a new native window with another id, and the
    // desktop's setting would stay with the old one. The half second of events above gives such a
    // change time to show.
    EXPECT_EQ(platform_.windowSystem.workspaceChanges.back().first, main->windowHandle()->winId());

    // Without a surface the window takes its ordinary shape, 980 by 720, and the palette's
    // floating has to be taken back explicitly.
    call("prepare_main_window", R"({"focus":false})");
    EXPECT_EQ(main->size(), QSize(980, 720));
    EXPECT_FALSE(platform_.windowSystem.workspaceChanges.back().second);

    // Showing the bar puts the main window away, so the two are not on screen together.
    call("present_presence_bar");
    EXPECT_FALSE(main->isVisible());
}

TEST_F(HostOverFakePlatform, StartAtLoginAndPermissionsAnswerFromThePlatform) {
    EXPECT_EQ(call("set_start_at_login", R"({"enabled":true})").value("ok").toObject().value("enabled"), true);
    // A refusal by the platform comes back word for word as the envelope's `error`, for the page
    // to show.
    platform_.login.refusal = "the folder cannot be created";
    EXPECT_EQ(call("set_start_at_login", R"({"enabled":false})").value("error"), "the folder cannot be created");

    platform_.accessibility.on = false;
    // Accessibility was off when the request was made, so the answer does not merely report the
    // state before it.
    EXPECT_EQ(call("request_permission", R"({"kind":"accessibility"})").value("ok"), "granted");
    platform_.grabber.isAvailable = false;
    EXPECT_EQ(call("check_permission", R"({"kind":"input_monitoring"})").value("ok"), "not_determined");
}

// Where the desktop binds Parlex's keys itself, the page adds and removes Parlex's entries there and
// learns whether an entry still runs on the keys of its binding; elsewhere only the question is answered.
TEST_F(HostOverFakePlatform, DesktopShortcutsAreAddedAndRemovedThroughThePlatform) {
    const char* dictation = R"({"action":"toggle-dictation","accelerator":"CmdOrCtrl+Shift+Space"})";
    EXPECT_EQ(call("get_desktop_features").value("ok").toObject(),
              (QJsonObject{{"shortcutSource", "grab"}, {"remoteControl", false}}));
    EXPECT_EQ(call("get_desktop_shortcut", dictation).value("code"), "unavailable");

    platform_.keyboardSettings.isNeeded = true;
    platform_.source = os::ShortcutSource::DesktopSettings;
    platform_.remoteControl = true;
    EXPECT_EQ(call("get_desktop_features").value("ok").toObject(),
              (QJsonObject{{"shortcutSource", "desktopSettings"}, {"remoteControl", true}}));
    EXPECT_EQ(call("get_desktop_shortcut_lines", dictation).value("code"), "unavailable");
    EXPECT_EQ(call("get_desktop_shortcut", dictation).value("ok"), "absent");
    EXPECT_EQ(call("add_desktop_shortcut",
                   R"({"action":"toggle-dictation","accelerator":"CmdOrCtrl+Shift+Space","name":"Parlex dictation"})")
                  .value("ok"),
              "added");
    const auto& entry = platform_.keyboardSettings.entries.at(os::DesktopAction::ToggleDictation);
    EXPECT_EQ(entry.chord, (os::KeyChord{os::Modifier::Control | os::Modifier::Shift, os::Key{os::NamedKey::Space}}));
    EXPECT_EQ(entry.name, "Parlex dictation");
    EXPECT_EQ(call("get_desktop_shortcut", R"({"action":"toggle-dictation","accelerator":"Alt+D"})").value("ok"), "otherKeys");
    EXPECT_EQ(call("get_desktop_shortcut", R"({"action":"palette","accelerator":"CmdOrCtrl+Shift+Space"})").value("ok"), "absent");
    EXPECT_EQ(call("add_desktop_shortcut", R"({"action":"palette","accelerator":"Ctrl+Nope","name":"x"})").value("code"),
              "unparsable");
    // A command's entry is its own, named by the command's id, which must have an id's form.
    EXPECT_EQ(call("add_desktop_shortcut",
                   R"({"action":"run-command","commandId":"custom.17","accelerator":"Alt+G","name":"Parlex: Mine"})")
                  .value("ok"),
              "added");
    EXPECT_EQ(platform_.keyboardSettings.entries.at({os::DesktopAction::RunCommand, "custom.17"}).name, "Parlex: Mine");
    EXPECT_EQ(call("get_desktop_shortcut", R"({"action":"run-command","commandId":"custom.18","accelerator":"Alt+G"})").value("ok"),
              "absent");
    EXPECT_EQ(call("get_desktop_shortcut", R"({"action":"run-command","accelerator":"Alt+G"})").value("code"), "invalid_arguments");
    EXPECT_EQ(call("remove_desktop_shortcut", R"({"action":"run-command","commandId":"custom.17 --quit"})").value("code"),
              "invalid_arguments");

    platform_.keyboardSettings.refusal = "GNOME's keyboard settings cannot be changed";
    EXPECT_EQ(call("remove_desktop_shortcut", R"({"action":"toggle-dictation"})").value("error"),
              "GNOME's keyboard settings cannot be changed");
    platform_.keyboardSettings.refusal.reset();
    EXPECT_EQ(call("remove_desktop_shortcut", R"({"action":"toggle-dictation"})").value("ok"), QJsonValue::Null);
    EXPECT_EQ(call("get_desktop_shortcut", dictation).value("ok"), "absent");
}

// Where the user adds Parlex's lines to the desktop's configuration file, the page asks for them.
TEST_F(HostOverFakePlatform, DesktopShortcutLinesComeFromThePlatform) {
    platform_.keyboardSettings.isNeeded = true;
    platform_.keyboardSettings.configLines = os::DesktopShortcutLines{{"bindsym a", "bindsym --release a"}, "~/.config/sway/config"};
    EXPECT_EQ(call("get_desktop_shortcut_lines", R"({"action":"toggle-dictation","accelerator":"CmdOrCtrl+Shift+Space"})").value("ok"),
              (QJsonObject{{"lines", QJsonArray{"bindsym a", "bindsym --release a"}}, {"file", "~/.config/sway/config"}}));
    EXPECT_EQ(call("get_desktop_shortcut_lines", R"({"action":"palette","accelerator":"Ctrl+Nope"})").value("code"), "unparsable");
}

// Each source of the shortcuts by its name in the host API, and none where none can be had.
TEST_F(HostOverFakePlatform, DesktopFeaturesNameTheSourceOfTheShortcuts) {
    const std::pair<std::optional<os::ShortcutSource>, QJsonValue> cases[] = {
        {os::ShortcutSource::Grab, "grab"},
        {os::ShortcutSource::Portal, "portal"},
        {os::ShortcutSource::KGlobalAccel, "kglobalaccel"},
        {os::ShortcutSource::DesktopSettings, "desktopSettings"},
        {os::ShortcutSource::DesktopLines, "desktopLines"},
        {std::nullopt, QJsonValue::Null},
    };
    QStringList names;
    for (const auto& [source, name] : cases) {
        platform_.source = source;
        EXPECT_EQ(call("get_desktop_features").value("ok").toObject().value("shortcutSource"), name);
        if (name.isString()) names << name.toString();
    }
    EXPECT_EQ(names, bridge::enumValues("ShortcutSource"));
}

TEST_F(HostOverFakePlatform, PagesMaySendEachOtherOnlyTheirOwnEvents) {
    std::vector<QString> delivered;
    QObject::connect(&app_->events(), &shell::EventHub::delivered,
                     [&](const QString& target, const QString& name, const QString&) { delivered.push_back(target + " " + name); });
    EXPECT_EQ(call("emit_to", R"({"target":"main","event":"dictation-dismiss"})").value("ok"), QJsonValue::Null);
    EXPECT_EQ(call("emit_to", R"({"target":"main","event":"duvodada-show"})").value("code"), "invalid_arguments");
    // One entry for two calls: the refused event was stopped before delivery, not merely answered
    // with an error.
    EXPECT_EQ(delivered, std::vector<QString>{"main dictation-dismiss"});
}

// A Parlex built for a backend on this machine runs it through the platform's service, on the
// build's address; one built for a hosted backend says so and changes nothing.
TEST(LocalBackendCommands, ActThroughThePlatformOnlyForABackendOnThisMachine) {
    // Does not run the event loop, so these commands have to answer before `bridge.call` returns;
    // otherwise the object stays empty and the checks fail.
    const auto callOn = [](bridge::CommandBridge& bridge, const char* name, const char* args = "{}") {
        QJsonObject answer;
        bridge.call(QStringLiteral("main"), QString::fromLatin1(name), args,
                    [&](const QByteArray& envelope) { answer = QJsonDocument::fromJson(envelope).object(); });
        return answer;
    };
    os::FakeDesktopPlatform platform;
    bridge::CommandBridge local;
    host::registerLocalBackendCommands(local, platform, "http://127.0.0.1:4000", "/opt/parlex/parlex-backend");
    EXPECT_EQ(platform.localBackend.listen, "127.0.0.1:4000");
    EXPECT_EQ(platform.localBackend.executable, "/opt/parlex/parlex-backend");
    const QJsonObject on = callOn(local, "set_local_backend_at_login", R"({"enabled":true})").value("ok").toObject();
    EXPECT_EQ(on.value("local"), true);
    EXPECT_EQ(on.value("atLogin"), true);
    EXPECT_EQ(platform.localBackend.starts, 1) << "turning it on starts it too";
    platform.localBackend.refusal = "the user manager did not start parlex-backend.service";
    EXPECT_EQ(callOn(local, "start_local_backend").value("error"), "the user manager did not start parlex-backend.service");

    os::FakeDesktopPlatform hostedPlatform;
    bridge::CommandBridge hosted;
    host::registerLocalBackendCommands(hosted, hostedPlatform, "https://happy-otter-123.convex.cloud", "/opt/parlex/parlex-backend");
    // The exact comparison also shows that no `atLogin` is sent for a hosted backend, where it
    // would mean nothing.
    EXPECT_EQ(callOn(hosted, "get_local_backend").value("ok").toObject(), (QJsonObject{{"local", false}}));
    EXPECT_EQ(callOn(hosted, "start_local_backend").value("code"), "unavailable");
    EXPECT_EQ(hostedPlatform.localBackend.starts, 0);
}

}  // namespace
}  // namespace parlex

int main(int argc, char** argv) {
    // Runs first so that the test framework takes its own options out of the arguments before Qt
    // reads them.
    testing::InitGoogleTest(&argc, argv);
    // These variables are read while Qt and its web engine start up, so they have to be set before
    // the application object exists.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Drawn in software, as Parlex draws itself.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    qputenv("QT_XCB_GL_INTEGRATION", "none");
    qputenv("QT_QUICK_BACKEND", "software");
    // Qt WebEngine needs custom URL schemes registered before the application object is created;
    // afterwards is too late for the engine to take them up.
    parlex::shell::registerAppScheme();
    QApplication::setApplicationName(QStringLiteral("Parlex"));
    // One application object serves all the tests: widgets need it, and the fixture compares
    // threads with the one it lives in.
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
