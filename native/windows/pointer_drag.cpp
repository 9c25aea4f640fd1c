/*
 * Drags a window by polling: a timer owned by the window moves it after the pointer and deletes
 * itself once the left button is up. The timer's object name marks a running drag.
 */
#include "windows/pointer_drag.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace parlex::windows {

namespace {

constexpr int kFollowIntervalMs = 8;
constexpr const char* kDragTimer = "parlexDragTimer";

}  // namespace

bool dragWithPointer(QWidget* window) {
    if (!(QGuiApplication::mouseButtons() & Qt::LeftButton)) return false;
    // A second request during the same press keeps the drag that runs.
    if (window->findChild<QTimer*>(QLatin1String(kDragTimer))) return true;

    // The pointer's offset from the window's corner, fixed for the whole drag: pointer 110,60 and
    // window 100,50 give 10,10, so a pointer at 210,160 puts the window at 200,150.
    const QPoint grip = QCursor::pos() - window->pos();
    auto* follow = new QTimer(window);
    follow->setObjectName(QLatin1String(kDragTimer));
    follow->setInterval(kFollowIntervalMs);
    QObject::connect(follow, &QTimer::timeout, window, [target = QPointer<QWidget>(window), follow, grip] {
        if (!target || !(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
            follow->stop();
            follow->deleteLater();
            return;
        }
        const QPoint spot = QCursor::pos() - grip;
        if (spot != target->pos()) target->move(spot);
    });
    follow->start();
    return true;
}

}  // namespace parlex::windows
