/*
 * Shows one app page in a frameless, transparent window and ties it to the host. The constructor
 * prepares the page, injects the channel script, registers the host object and then loads the
 * address. AppPage confines navigation and permissions to the app's origin, and WebWindow tracks
 * whether it is active from Qt's events and from native window reports, both ending in setActive.
 */
#include "shell/web_window.h"

#include <QCloseEvent>
#include <QFile>
#include <QWindow>
#include <QWebChannel>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <cstdio>

#include "host/app_config.h"
#include "shell/page_host.h"

namespace parlex::shell {

namespace {

bool isAppOrigin(const QUrl& url) {
    return url.scheme() == QLatin1String(host::kScheme) && url.host() == QLatin1String(host::kSchemeHost);
}

// Publishes the host object as `window.__parlexHost` (a promise) before the page's scripts run.
QWebEngineScript channelScript() {
    QFile library(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    library.open(QIODevice::ReadOnly);
    // The page may run before the transport is present, so connect tries again every 5 ms; scripts
    // awaiting the promise simply wait. The first line keeps an existing promise if the script
    // runs twice.
    const QString bootstrap = QStringLiteral(R"JS(
;(function () {
  if (window.__parlexHost) return;
  window.__parlexHost = new Promise(function (resolve) {
    function connect() {
      if (!(window.qt && window.qt.webChannelTransport)) { setTimeout(connect, 5); return; }
      new QWebChannel(window.qt.webChannelTransport, function (channel) { resolve(channel.objects.host); });
    }
    connect();
  });
})();
)JS");
    QWebEngineScript script;
    script.setName(QStringLiteral("parlex-channel"));
    // The library comes first because the bootstrap uses its QWebChannel class.
    script.setSourceCode(QString::fromUtf8(library.readAll()) + bootstrap);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    // In the main world the page's own scripts can see `window.__parlexHost`; an isolated world
    // would hide it.
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    return script;
}

}  // namespace

bool allowsFeature(const QUrl& origin, QWebEnginePage::Feature feature) {
    const bool wanted = feature == QWebEnginePage::MediaAudioCapture || feature == QWebEnginePage::Notifications;
    return wanted && isAppOrigin(origin);
}

// Asks the same rule that answers the page's permission requests, so the two cannot disagree.
bool appMayCaptureAudio() {
    return allowsFeature(QUrl(host::appOrigin()), QWebEnginePage::MediaAudioCapture);
}

AppPage::AppPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {
    setBackgroundColor(Qt::transparent);
    // Dictation starts from a global shortcut, never from a click in the page.
    settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    connect(this, &QWebEnginePage::featurePermissionRequested, this, [this](const QUrl& origin, Feature feature) {
        // Refusals are answered too, so the page's request does not stay pending.
        setFeaturePermission(origin, feature,
                             allowsFeature(origin, feature) ? PermissionGrantedByUser : PermissionDeniedByUser);
    });
}

// Frames inside the page are refused whatever their address, even one on the app's origin.
bool AppPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) {
    return isMainFrame && isAppOrigin(url);
}

// With no page returned, a script's attempt to open a window or tab creates nothing.
QWebEnginePage* AppPage::createWindow(WebWindowType) {
    return nullptr;
}

void AppPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                       const QString& source) {
    // Indexed by Qt's level values: 0 info, 1 warning, 2 error.
    static const char* levels[] = {"info", "warning", "error"};
    std::fprintf(stderr, "[%s] %s (%s:%d)\n", levels[level], qPrintable(message), qPrintable(source), line);
}

WebWindow::WebWindow(QString label, QWebEngineProfile* profile, PageHost* host, const QString& address)
    : label_(std::move(label)), channel_(new QWebChannel(this)) {
    setWindowFlag(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowTitle(QLatin1String(host::kProductName));

    auto* page = new AppPage(profile, this);
    page->scripts().insert(channelScript());
    // The window takes ownership of the host object, which therefore lives as long as the channel
    // publishing it.
    host->setParent(this);
    channel_->registerObject(QStringLiteral("host"), host);
    page->setWebChannel(channel_);
    setPage(page);
    // Loading comes last, so the script and channel are in place when the document is created.
    setUrl(QUrl(host::appOrigin() + QLatin1Char('/') + address));
}

void WebWindow::closeEvent(QCloseEvent* event) {
    if (!closeHandler_) {
        QWebEngineView::closeEvent(event);
        return;
    }
    // With a handler set, the window stays open and the handler decides what closing means.
    event->ignore();
    closeHandler_();
}

void WebWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange) setActive(isActiveWindow());
    QWebEngineView::changeEvent(event);
}

void WebWindow::followActiveWindow(os::NativeWindow active, os::NativeWindow focus) {
    // There is no native handle until the window has been created; until then reports cannot be
    // matched and are skipped.
    const WId own = windowHandle() ? windowHandle()->winId() : 0;
    if (own == 0) return;
    if (active == own) {
        setActive(true);
    } else if (focus != own) {
        setActive(false);
    }
}

void WebWindow::setActive(bool active) {
    // Both sources may report the same change; the comparison lets `activeChanged` fire once for
    // it.
    if (active == active_) return;
    active_ = active;
    emit activeChanged(active);
}

}  // namespace parlex::shell
