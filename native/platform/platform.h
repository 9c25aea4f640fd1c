#pragma once

#include <memory>
#include <optional>

#include "platform/accessibility.h"
#include "platform/accessibility_switch.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/desktop_shortcuts.h"
#include "platform/keyboard.h"
#include "platform/local_backend_service.h"
#include "platform/notifications.h"
#include "platform/session.h"
#include "platform/shortcut_grabber.h"
#include "platform/start_at_login.h"
#include "platform/window_system.h"

namespace parlex::os {

// The operating-system services the text bridge is built from.
struct Platform {
    Clipboard& clipboard;
    Keyboard& keyboard;
    Desktop& desktop;
    Accessibility& accessibility;
    Clock& clock;
};

// The text bridge's services, owned together. They touch other applications and may block: they
// are used from one thread only, the one that made them.
class TextServices {
public:
    virtual ~TextServices() = default;
    virtual Platform& platform() = 0;
};

// Where a session's shortcuts come from, as the Shortcuts page names it.
enum class ShortcutSource {
    Grab,             // Parlex takes its keys itself (X11, Windows)
    Portal,           // the desktop portal's global shortcuts
    KGlobalAccel,     // KDE's global shortcuts service
    DesktopSettings,  // Parlex adds its entries to the desktop's keyboard settings (GNOME without the portal)
    DesktopLines,     // the user adds Parlex's lines to the desktop's configuration file (Sway)
};

// Everything one desktop platform offers. One implementation per platform under native/platform/,
// chosen when Parlex is built (and among the Linux desktops when it starts), and a fake for tests.
// Made once the toolkit's application object exists; everything but the text services is used from
// the GUI thread.
class DesktopPlatform {
public:
    virtual ~DesktopPlatform() = default;

    // Makes the text bridge's services for the calling thread.
    virtual std::unique_ptr<TextServices> makeTextServices() = 0;
    virtual ShortcutGrabber& shortcuts() = 0;
    virtual WindowSystem& windows() = 0;
    virtual Session& session() = 0;
    virtual AccessibilitySwitch& accessibilitySwitch() = 0;
    virtual Notifications& notifications() = 0;
    virtual StartAtLogin& startAtLogin() = 0;
    virtual DesktopShortcuts& desktopShortcuts() = 0;
    // Where the shortcuts come from on this session; nullopt where none can be had (no program may
    // take a key, and Parlex knows no settings of the desktop to bind them in).
    virtual std::optional<ShortcutSource> shortcutSource() = 0;
    // Whether pasting into another application needs the user's consent to remote control, which the
    // desktop asks for the first time Parlex pastes.
    virtual bool pasteNeedsRemoteControl() = 0;
    // The local AI backend listening on `listen` ("HOST:PORT"), `executable` being the parlex-backend
    // installed beside Parlex.
    virtual std::unique_ptr<LocalBackendService> makeLocalBackendService(const std::string& listen,
                                                                         const std::string& executable) = 0;
};

// Settles what the session needs of the toolkit before it starts (on a Wayland session, Parlex's
// windows go through the X11 compatibility layer). Call before the toolkit's application object
// exists.
void prepareToolkitForSession();

// The platform of the session this process runs in.
std::unique_ptr<DesktopPlatform> makeDesktopPlatform();

}  // namespace parlex::os
