#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <cstdint>

namespace parlex::windows {

// Follows the window manager's record of the active window (the root window's _NET_ACTIVE_WINDOW).
// The toolkit learns that its own window lost the focus from the X focus events alone, and now and
// then never hears of it after a click into another application; the window manager's record
// changes every time. Does nothing outside X11.
class ActiveWindowWatch : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit ActiveWindowWatch(QObject* parent = nullptr);
    ~ActiveWindowWatch() override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    // The window manager made `active` (not none) the active window; `focus` holds the keyboard
    // focus now, as the X server tells it.
    void activeWindowChanged(quint64 active, quint64 focus);

private:
    std::uint32_t activeAtom_ = 0;
};

}  // namespace parlex::windows
