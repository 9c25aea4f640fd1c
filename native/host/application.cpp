#include "host/application.h"

#include <QApplication>
#include <QSslCertificate>
#include <QDir>
#include <QStandardPaths>
#include <QWebEngineNotification>
#include <QWebEngineProfile>
#include <stdexcept>
#include <utility>

#include "host/app_config.h"
#include "host/os_commands.h"
#include "host/permission_commands.h"
#include "host/remote_control.h"
#include "shell/app_scheme.h"
#include "shell/desktop_notifications.h"
#include "shell/global_shortcuts.h"
#include "shell/origin_guard.h"
#include "shell/page_host.h"
#include "shell/session_end.h"
#include "shell/update_service.h"
#include "shell/web_window.h"
#include "tray/tray.h"
#include "windows/active_window_watch.h"
#include "windows/window_attributes.h"
#include "windows/window_ops.h"

namespace parlex::host {

Application::Application(bool background, RemoteControl& remote)
    : autostart_(shell::autostartFolder(), QCoreApplication::applicationFilePath()),
      localBackend_(backendUrl(), QCoreApplication::applicationDirPath() + QStringLiteral("/parlex-backend"),
                    shell::autostartFolder()),
      background_(background) {
    buildProfile();
    os_ = std::make_unique<OsCommands>();
    os_->registerCommands(commands_);
    permissions_ = makeDesktopPermissionProbe();
    registerPermissionCommands(commands_, *permissions_);
    shapes_.registerCommands(commands_);

    autostart_.registerCommands(commands_);
    localBackend_.registerCommands(commands_);
    commands_.handle("take_background_start", [this](const bridge::CheckedArgs&) {
        return bridge::Outcome::result(std::exchange(background_, false) ? "true" : "false");
    });

    tray_ = std::make_unique<tray::Tray>(tray::Tray::Actions{
        [this] { return windows_.main.data(); },
        [this] { showDashboard(); },
        [this] { shapes_.presentPresenceBar(); },
        [] { QCoreApplication::exit(0); },
    });
    tray_->registerCommands(commands_);
    shortcuts_ = std::make_unique<shell::GlobalShortcuts>(events_);
    buildUpdates();

    buildWindows();
    shell::quitWhenSessionEnds(qApp);
    shell::keepOutOfSavedSessions(qApp);

    remote.registerCommands(commands_);
    remote.setActions({
        [this] { showDashboard(); },
        [] { QCoreApplication::exit(0); },
        [this] { events_.sendTo(QStringLiteral("main"), QStringLiteral("remote-actions")); },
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
    if (!QDir().mkpath(dataDir)) throw std::runtime_error("cannot create the data folder " + dataDir.toStdString());

    profile_ = new QWebEngineProfile(QStringLiteral("parlex"));
    profile_->setPersistentStoragePath(dataDir + QStringLiteral("/storage"));
    profile_->setCachePath(dataDir + QStringLiteral("/cache"));
    profile_->setHttpCacheType(QWebEngineProfile::NoCache);
    profile_->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    profile_->installUrlSchemeHandler(kScheme, new shell::AppSchemeHandler(contentSecurityPolicy(backendUrl()), profile_));
    profile_->setUrlRequestInterceptor(new shell::OriginGuard(QUrl(backendUrl()), profile_));
    profile_->setNotificationPresenter(
        [](std::unique_ptr<QWebEngineNotification> notification) { shell::presentOnDesktop(std::move(notification)); });
}

void Application::buildUpdates() {
    shell::UpdateSettings settings;
    settings.feedUrl = updateFeedUrl();
    settings.publicKey = updatePublicKey();
    settings.extraAuthorities = QSslCertificate::fromData(updateExtraAuthorities(), QSsl::Pem);
    settings.runningVersion = version();
    settings.platform = QStringLiteral("linux-x86_64");
    settings.executable = QCoreApplication::applicationFilePath();
    updates_ = std::make_unique<shell::UpdateService>(std::move(settings));
}

void Application::buildWindows() {
    auto makeWindow = [this](const QString& label, const QString& address) {
        auto windowOps = [this, label](const QString& op, const QByteArray& args) {
            QWidget* own = label == QLatin1String("main") ? windows_.main.data() : windows_.bar.data();
            return windows::runWindowOp(own, op, args);
        };
        auto shortcutOps = [this](const QString& op, const QByteArray& args) { return shortcuts_->run(op, args); };
        auto updateOps = [this, label](const QString& op, const QByteArray& args) {
            return updates_->run(op, args, [this, label](const QByteArray& answer) {
                events_.sendTo(label, QStringLiteral("update-answer"), answer);
            });
        };
        auto* host = new shell::PageHost(label, commands_, events_, windowOps, shortcutOps, updateOps);
        auto* window = new shell::WebWindow(label, profile_, host, address);
        QObject::connect(window, &shell::WebWindow::activeChanged, &events_, [this, label](bool active) {
            events_.sendTo(label, QStringLiteral("window-focus"), active ? "true" : "false");
        });
        return window;
    };

    shell::WebWindow* main = makeWindow(QStringLiteral("main"), QStringLiteral("index.html"));
    main->resize(980, 720);
    windows::centreOnMonitor(main);
    windows_.main = main;

    shell::WebWindow* bar = makeWindow(QStringLiteral("bar"), QStringLiteral("index.html?window=bar"));
    bar->setFixedSize(168, 18);
    windows::setAlwaysOnTop(bar, true);
    windows::setOnAllWorkspaces(bar, true);
    windows_.bar = bar;

    main->onCloseRequest([this] { shapes_.presentPresenceBar(); });

    auto* watch = new windows::ActiveWindowWatch(main);
    for (shell::WebWindow* window : {main, bar}) {
        QObject::connect(watch, &windows::ActiveWindowWatch::activeWindowChanged, window,
                         &shell::WebWindow::followActiveWindow);
    }
}

int Application::run() {
    return QApplication::exec();
}

}  // namespace parlex::host
