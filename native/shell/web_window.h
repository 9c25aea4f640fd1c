#pragma once

#include <QWebEnginePage>
#include <QWebEngineView>
#include <functional>

#include "platform/window_system.h"

class QWebChannel;
class QWebEngineProfile;

namespace parlex::shell {

class PageHost;

// Whether a page at `origin` may use `feature`: only the microphone and notifications, and only for
// the app's own pages.
bool allowsFeature(const QUrl& origin, QWebEnginePage::Feature feature);

// Whether the app's own pages may capture audio.
bool appMayCaptureAudio();

// A page that stays on the app's own origin: navigation elsewhere is refused, the microphone and
// notifications are granted to the app's own pages only.
class AppPage : public QWebEnginePage {
    Q_OBJECT
public:
    AppPage(QWebEngineProfile* profile, QObject* parent);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                  const QString& source) override;
};

// One of Parlex's windows: a frameless, transparent web view showing the front end.
class WebWindow : public QWebEngineView {
    Q_OBJECT
public:
    WebWindow(QString label, QWebEngineProfile* profile, PageHost* host, const QString& address);

    const QString& label() const { return label_; }

    // Called instead of closing when the window is asked to close.
    void onCloseRequest(std::function<void()> handler) { closeHandler_ = std::move(handler); }

    // The window manager made `active` the active window while `focus` holds the keyboard focus:
    // this window is active when the window manager says so, and has lost the focus when another
    // window is active and the focus is elsewhere, even if the toolkit never heard of the loss.
    // The window manager's word alone is not taken for a loss: its record can lag behind a focus
    // the X server has already given to this window.
    void followActiveWindow(os::NativeWindow active, os::NativeWindow focus);

signals:
    // Whether the window has the focus, from the toolkit or the window manager, whichever tells
    // first; each change once.
    void activeChanged(bool active);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setActive(bool active);

    QString label_;
    bool active_ = false;
    QWebChannel* channel_;
    std::function<void()> closeHandler_;
};

}  // namespace parlex::shell
