/*
 * Assembles the desktop process in a constructor and then hands control to the Qt event loop. The
 * web profile comes first, because both windows are created on it. The parts then register their
 * commands on one shared bridge, which each window's page host is given along with the event hub.
 * Page requests come in through the bridge, and news for the pages goes out through the hub. The
 * tray, requests from other processes and closing the main window all lead back to the window
 * shapes.
 */
#include "host/application.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QSslCertificate>
#include <QStandardPaths>
#include <QWebEngineNotification>
#include <QWebEngineProfile>
#include <QWindow>
#include <stdexcept>
#include <utility>

#include "host/app_config.h"
#include "host/desktop_commands.h"
#include "host/desktop_shortcut_commands.h"
#include "host/local_backend_commands.h"
#include "host/os_commands.h"
#include "host/pending_commands.h"
#include "host/remote_control.h"
#include "shell/app_scheme.h"
#include "shell/global_shortcuts.h"
#include "shell/origin_guard.h"
#include "shell/page_host.h"
#include "shell/session_end.h"
#include "shell/update_service.h"
#include "shell/web_window.h"
#include "tray/tray.h"
#include "windows/window_attributes.h"

namespace parlex::host {

// `shapes_` is given the window set while it is still empty; `buildWindows` fills it near the end
// of the constructor.
Application::Application(bool background, RemoteControl& remote, os::DesktopPlatform& platform)
    : platform_(platform), shapes_(windows_, events_, platform.windows()), background_(background) {
    // A data folder that cannot be created throws here, before there is a tray icon or a window.
    buildProfile();
    // Applications started from now on expose their text controls to us.
    platform_.accessibilitySwitch().enable();
    os_ = std::make_unique<OsCommands>(platform_, applications_);
    os_->registerCommands(commands_);
    permissions_ = makeDesktopPermissionProbe(platform_);
    registerPermissionCommands(commands_, *permissions_);
    registerStartAtLoginCommands(commands_, platform_.startAtLogin());
    registerDesktopFeatureCommands(commands_, platform_);
    registerDesktopShortcutCommands(commands_, platform_.desktopShortcuts());
    registerLocalBackendCommands(commands_, platform_, backendUrl(),
                                 QCoreApplication::applicationDirPath() + QStringLiteral("/parlex-backend"));
    registerPendingCommands(commands_, std::make_shared<PendingStore>(pendingRecordingsFolder(), [] {
                                return QDateTime::currentMSecsSinceEpoch();
                            }));
    shapes_.registerCommands(commands_);
    registerPageCommands();

    // These closures capture `this`, as do those for the remote control below, so they must not be
    // called once this object is gone.
    tray_ = std::make_unique<tray::Tray>(tray::Tray::Actions{
        [this] { return shapes_.mainIsOut(); },
        [this] { showDashboard(); },
        [this] { shapes_.presentPresenceBar(); },
        [] { QCoreApplication::exit(0); },
    });
    tray_->registerCommands(commands_);
    shortcuts_ = std::make_unique<shell::GlobalShortcuts>(platform_.shortcuts(), events_);
    shortcuts_->registerCommands(commands_);
    buildUpdates();

    buildWindows();
    shell::quitWhenSessionEnds(qApp, platform_.session());
    shell::keepOutOfSavedSessions(qApp);

    remote.registerCommands(commands_);
    remote.setActions({
        [this] { showDashboard(); },
        [] { QCoreApplication::exit(0); },
        [this] { events_.sendTo(QStringLiteral("main"), QStringLiteral("remote-actions")); },
    });
}

void Application::registerPageCommands() {
    commands_.handle("take_background_start", [this](const bridge::CheckedArgs&) {
        // `exchange` reads the flag and clears it, so a background start is reported once: the
        // first call answers `true`, the next `false`.
        return bridge::Outcome::result(std::exchange(background_, false) ? "true" : "false");
    });
    commands_.handle("emit_to", [this](const bridge::CheckedArgs& args) {
        const QString event = args.value("event").toString();
        const bridge::EventSpec* spec = bridge::findEvent(event);
        // An unknown event and one reserved for the host get the same refusal, so a page cannot
        // pass off its own message as the host's.
        if (!spec || !spec->fromPage) {
            return bridge::Outcome::failure(QStringLiteral("pages cannot send the event `%1`").arg(event),
                                            QStringLiteral("invalid_arguments"));
        }
        // The checked arguments leave out an absent payload, which then reads as undefined and
        // goes out as the text `null`.
        events_.sendTo(args.value("target").toString(), event, bridge::jsonText(args.value("payload")));
        return bridge::Outcome::null();
    });
}

void Application::showDashboard() {
    // Asked for before the first show of a background start: that show brings it out too.
    background_ = false;
    shapes_.showMainWindow();
}

Application::~Application() {
    // Pages go before the profile that stores their settings.
    delete windows_.main.data();
    delete windows_.bar.data();
    delete profile_;
}

void Application::buildProfile() {
    const QString dataDir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                            QLatin1Char('/') + QLatin1String(kAppIdentifier);
    // `mkpath` also succeeds when the folder is already there, so a second start passes.
    if (!QDir().mkpath(dataDir)) throw std::runtime_error("cannot create the data folder " + dataDir.toStdString());

    // A profile with a name can store to disk; one built without a name is off the record and
    // would keep nothing between starts.
    profile_ = new QWebEngineProfile(QStringLiteral("parlex"));
    profile_->setPersistentStoragePath(dataDir + QStringLiteral("/storage"));
    profile_->setCachePath(dataDir + QStringLiteral("/cache"));
    // With the HTTP cache off and cookies held in memory, what a page wants to keep between starts
    // has to go into web storage, under the folder set above.
    profile_->setHttpCacheType(QWebEngineProfile::NoCache);
    profile_->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    // Installing a handler does not register the scheme: Qt needs that done before the application
    // object is created.
    profile_->installUrlSchemeHandler(kScheme, new shell::AppSchemeHandler(contentSecurityPolicy(backendUrl()), profile_));
    profile_->setUrlRequestInterceptor(new shell::OriginGuard(QUrl(backendUrl()), profile_));
    profile_->setNotificationPresenter([this](std::unique_ptr<QWebEngineNotification> notification) {
        platform_.notifications().show(notification->title().toStdString(), notification->message().toStdString());
        // The desktop has already been asked to display the message; this call makes the engine
        // dispatch the page's `show` event.
        notification->show();
    });
}

void Application::buildUpdates() {
    shell::UpdateSettings settings;
    settings.feedUrl = updateFeedUrl();
    settings.publicKey = updatePublicKey();
    // `fromData` reads each certificate in the PEM text, and gives an empty list for text that
    // holds none.
    settings.extraAuthorities = QSslCertificate::fromData(updateExtraAuthorities(), QSsl::Pem);
    settings.runningVersion = version();
    settings.platform = QStringLiteral("linux-x86_64");
    settings.executable = QCoreApplication::applicationFilePath();
    updates_ = std::make_unique<shell::UpdateService>(std::move(settings));
    updates_->registerCommands(commands_);
}

void Application::buildWindows() {
    // The label ties the parts together: the page host and the window are built with it, and the
    // focus events are sent to it.
    auto makeWindow = [this](const QString& label, const QString& address) {
        auto* host = new shell::PageHost(label, commands_, events_);
        auto* window = new shell::WebWindow(label, profile_, host, address);
        // The inner lambda copies `label`, because the reference ends with this call while the
        // connection lives on. `events_` as the context object ends the connection if the hub goes
        // first.
        QObject::connect(window, &shell::WebWindow::activeChanged, &events_, [this, label](bool active) {
            events_.sendTo(label, QStringLiteral("window-focus"), active ? "true" : "false");
        });
        return window;
    };

    shell::WebWindow* main = makeWindow(QStringLiteral("main"), QStringLiteral("index.html"));
    // The size is set before centring, since the centred position depends on it.
    main->resize(windows::surfaceShape(QStringLiteral("idle")).size);
    windows::centreOnMonitor(main);
    windows_.main = main;

    // The bar loads the same page as the main window; the query is what differs.
    shell::WebWindow* bar = makeWindow(QStringLiteral("bar"), QStringLiteral("index.html?window=bar"));
    bar->setFixedSize(windows::kPresenceBarSize);
    windows::setAlwaysOnTop(bar, true);
    windows::setOnAllWorkspaces(platform_.windows(), bar, true);
    windows_.bar = bar;

    // Closing the main window calls no exit here; `exit(0)` is reached from the tray and remote
    // actions.
    main->onCloseRequest([this] { shapes_.presentPresenceBar(); });

    platform_.windows().followActiveWindow([this](os::NativeWindow active, os::NativeWindow focus) {
        for (QWidget* window : {windows_.main.data(), windows_.bar.data()}) {
            // The cast is unchecked, so the set must hold `WebWindow` objects only, as the
            // assignments above ensure. The null test covers a window that is already gone.
            if (window) static_cast<shell::WebWindow*>(window)->followActiveWindow(active, focus);
        }
    });
}

int Application::run() {
    // Blocks until the loop is left and returns the code given to `exit`, which is 0 for the quit
    // actions above.
    return QApplication::exec();
}

}  // namespace parlex::host
