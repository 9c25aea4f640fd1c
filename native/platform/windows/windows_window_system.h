#pragma once

#include <map>

#include "platform/window_system.h"

struct HWINEVENTHOOK__;

namespace parlex::os {

// Parlex's windows on Windows. "Every workspace" is the tool-window style, which Windows shows on
// every virtual desktop (and keeps off the taskbar); a window that takes no focus is not
// activatable. The toolkit sets a window's extended styles anew from its own flags whenever they
// change, so each call puts back both styles asked for the window so far. The foreground window is
// followed through a window-event hook of the calling thread, heard while it runs its message loop.
class WindowsWindowSystem : public WindowSystem {
public:
    ~WindowsWindowSystem() override;

    void setOnAllWorkspaces(NativeWindow window, bool all, bool shown) override;
    void setFocusable(NativeWindow window, bool focusable) override;
    void followActiveWindow(std::function<void(NativeWindow active, NativeWindow focus)> changed) override;

private:
    struct Wanted {
        bool allWorkspaces = false;
        bool focusable = true;
    };
    void apply(NativeWindow window);

    std::map<NativeWindow, Wanted> wanted_;
    std::function<void(NativeWindow, NativeWindow)> activeChanged_;
    HWINEVENTHOOK__* hook_ = nullptr;
};

}  // namespace parlex::os
