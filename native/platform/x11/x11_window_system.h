#pragma once

#include <QAbstractNativeEventFilter>
#include <cstdint>
#include <functional>

#include "platform/window_system.h"

namespace parlex::os {

// The window manager's side of Parlex's windows on X11, through the toolkit's own connection:
// workspaces (_NET_WM_DESKTOP) and the active window (the root window's _NET_ACTIVE_WINDOW). The
// toolkit learns that its own window lost the focus from the X focus events alone, and now and
// then never hears of it after a click into another application; the window manager's record
// changes every time.
class X11WindowSystem : public WindowSystem, public QAbstractNativeEventFilter {
public:
    ~X11WindowSystem() override;

    void setOnAllWorkspaces(NativeWindow window, bool all, bool shown) override;
    // The window manager reads the toolkit's own input hint: nothing more is needed.
    void setFocusable(NativeWindow, bool) override {}
    void followActiveWindow(std::function<void(NativeWindow active, NativeWindow focus)> changed) override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    std::function<void(NativeWindow, NativeWindow)> activeChanged_;
    std::uint32_t activeAtom_ = 0;
};

}  // namespace parlex::os
