#include "windows/window_attributes.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWindow>
#include <algorithm>

namespace parlex::windows {

namespace {

QWindow* handle(QWidget* window) {
    window->winId();
    return window->windowHandle();
}

// The focusability the shapes asked for. A show without focus lowers the window's own flag for a
// moment; this is what it returns to.
constexpr char kFocusable[] = "parlexFocusable";

bool wantsFocusable(QWidget* window) {
    const QVariant focusable = window->property(kFocusable);
    return !focusable.isValid() || focusable.toBool();
}

// Window managers give the focus to a newly mapped window that accepts it, whatever the
// application asks. A window shown without focus is therefore mapped as one that does not accept
// it, and gets its own focusability back once it is on the screen, so that a click on it later
// focuses it as usual.
class FocusableOnceMapped : public QObject {
public:
    static void arm(QWidget* window) {
        QWindow* native = handle(window);
        if (native->findChild<FocusableOnceMapped*>(QString(), Qt::FindDirectChildrenOnly)) return;
        new FocusableOnceMapped(window, native);
    }

private:
    FocusableOnceMapped(QWidget* window, QWindow* native) : QObject(native), window_(window) {
        native->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* native = static_cast<QWindow*>(watched);
        if (event->type() == QEvent::Expose && native->isExposed()) {
            if (window_) native->setFlag(Qt::WindowDoesNotAcceptFocus, !wantsFocusable(window_));
            deleteLater();
        }
        return false;
    }

    QPointer<QWidget> window_;
};

std::optional<WorkArea> workAreaOf(const QScreen* screen) {
    if (!screen) return std::nullopt;
    const QRect area = screen->availableGeometry();
    const double s = screen->devicePixelRatio();
    return WorkArea{area.x() * s, area.y() * s, area.width() * s, area.height() * s, s};
}

}  // namespace

void setIgnoresCursor(QWidget* window, bool ignore) {
    handle(window)->setFlag(Qt::WindowTransparentForInput, ignore);
}

void setFocusable(os::WindowSystem& system, QWidget* window, bool focusable) {
    window->setProperty(kFocusable, focusable);
    handle(window)->setFlag(Qt::WindowDoesNotAcceptFocus, !focusable);
    window->setAttribute(Qt::WA_ShowWithoutActivating, !focusable);
    system.setFocusable(handle(window)->winId(), focusable);
}

void setAlwaysOnTop(QWidget* window, bool onTop) {
    handle(window)->setFlag(Qt::WindowStaysOnTopHint, onTop);
}

void setOnAllWorkspaces(os::WindowSystem& system, QWidget* window, bool all) {
    system.setOnAllWorkspaces(handle(window)->winId(), all, window->isVisible());
}

void setFixedLogicalSize(QWidget* window, QSize size) {
    window->setMinimumSize(size);
    window->setMaximumSize(size);
    window->resize(size);
}

QSize boundedSize(QWidget* window, double width, double height) {
    const QScreen* screen = handle(window)->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    const QSize limit = screen ? screen->size() : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const auto bound = [](double value, int most) {
        return static_cast<int>(std::clamp(roundHalfAway(value), 1L, static_cast<long>(std::max(most, 1))));
    };
    return {bound(width, limit.width()), bound(height, limit.height())};
}

void clearSizeConstraints(QWidget* window) {
    window->setMinimumSize(0, 0);
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

std::optional<WorkArea> currentWorkArea(QWidget* window) {
    const QScreen* screen = handle(window)->screen();
    return workAreaOf(screen ? screen : QGuiApplication::primaryScreen());
}

std::optional<WorkArea> primaryWorkArea() {
    return workAreaOf(QGuiApplication::primaryScreen());
}

bool placeAtBar(QWidget* window, QSize size) {
    const auto point = barPlacement(currentWorkArea(window), size.width(), size.height());
    if (!point) return false;
    window->move(static_cast<int>(point->x), static_cast<int>(point->y));
    return true;
}

void centreOnMonitor(QWidget* window) {
    const QScreen* screen = handle(window)->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

void showWithoutFocus(QWidget* window) {
    if (!window->isVisible() && wantsFocusable(window)) {
        handle(window)->setFlag(Qt::WindowDoesNotAcceptFocus, true);
        FocusableOnceMapped::arm(window);
    }
    const bool was = window->testAttribute(Qt::WA_ShowWithoutActivating);
    window->setAttribute(Qt::WA_ShowWithoutActivating, true);
    window->show();
    window->setAttribute(Qt::WA_ShowWithoutActivating, was);
}

void showAndFocus(QWidget* window) {
    window->show();
    window->raise();
    window->activateWindow();
    // The keyboard focus goes into the page itself: a native window made anew when it was shown
    // (the toolkit does so after its flags changed while it was hidden) comes up with no focus
    // widget, and the page would not hear the keys the window gets.
    window->setFocus(Qt::ActiveWindowFocusReason);
    // A window hidden and shown again before the desktop's focus-out reached the toolkit keeps the
    // system focus in the toolkit's eyes, while the hide made its widgets inactive; the focus-in
    // that follows then changes nothing, and the page would stay without the focus its window has.
    if (QGuiApplication::focusWindow() == handle(window) && !window->isActiveWindow()) QApplication::setActiveWindow(window);
}

}  // namespace parlex::windows
