#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <optional>

#include "bridge/command_bridge.h"
#include "platform/window_system.h"

class QWidget;

namespace parlex::shell {
class EventHub;
}

namespace parlex::windows {

struct WindowSet {
    QPointer<QWidget> main;
    QPointer<QWidget> bar;
};

// The main window's shape for a front-end surface: its size and smallest size in logical pixels,
// where it goes, and whether it floats (above every window, on every workspace).
struct SurfaceShape {
    QSize size;
    QSize minimum;
    bool atBottom;
    bool floating;
};

// The shape of a surface ("palette", "processing", "result", "onboarding"); the dashboard's for
// "idle" and any other.
SurfaceShape surfaceShape(const QString& surface);

// Sizes of the bar window's shapes, in logical pixels.
inline constexpr QSize kPresenceBarSize{168, 18};
inline constexpr QSize kDictationHudSize{440, 64};

// The shapes Parlex shows itself in: dashboard, floating panels, pills, the parked main window and
// the presence bar. Sizes and placements are owned here; each command sets every window attribute
// it depends on.
class WindowShapes {
public:
    WindowShapes(WindowSet& windows, shell::EventHub& events, os::WindowSystem& system)
        : windows_(windows), events_(events), system_(system) {}

    bridge::Outcome presentPresenceBar();
    bridge::Outcome presentDictationHud();
    bridge::Outcome collapseDictationHud();
    bridge::Outcome parkMainForDictation();
    bridge::Outcome presentCommandHud();
    // Brings the main window out in the surface's shape (the dashboard's without one).
    bridge::Outcome prepareMainWindow(bool focus, const QString& surface = {});
    void showMainWindow();
    bridge::Outcome emitDictationState(const QJsonObject& state);

    // Whether the main window is out as the dashboard, a panel or the command pill: not hidden and
    // not parked for a dictation.
    bool mainIsOut() const;

    void registerCommands(bridge::CommandBridge& bridge);

private:
    enum class MainShape { Hidden, Surface, CommandHud, Parked };

    bridge::Outcome presentBar(QSize size);
    void hideMain();

    WindowSet& windows_;
    shell::EventHub& events_;
    os::WindowSystem& system_;
    MainShape mainShape_ = MainShape::Hidden;
};

// The dictation state as JSON text with its members in order: active, level, stage, error, and
// retry when the page says whether the failure shown kept its recording.
QByteArray dictationStateJson(const QJsonObject& state);

}  // namespace parlex::windows
