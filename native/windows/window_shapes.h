#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <optional>

#include "bridge/command_bridge.h"

class QWidget;

namespace parlex::shell {
class EventHub;
}

namespace parlex::windows {

struct WindowSet {
    QPointer<QWidget> main;
    QPointer<QWidget> bar;
};

// The shapes Parlex shows itself in: dashboard, floating panels, pills, the parked main window and
// the presence bar. Each command sets every window attribute it depends on.
class WindowShapes {
public:
    WindowShapes(WindowSet& windows, shell::EventHub& events) : windows_(windows), events_(events) {}

    bridge::Outcome presentPresenceBar();
    bridge::Outcome presentDictationHud();
    bridge::Outcome collapseDictationHud();
    bridge::Outcome parkMainForDictation();
    bridge::Outcome presentCommandHud();
    bridge::Outcome prepareMainWindow(bool focus, std::optional<double> width, std::optional<double> height);
    void showMainWindow();
    bridge::Outcome emitDictationState(const QJsonObject& state);

    void registerCommands(bridge::CommandBridge& bridge);

private:
    bridge::Outcome presentBar(int width, int height);
    void hideMain();

    WindowSet& windows_;
    shell::EventHub& events_;
};

// The dictation state as JSON text with its members in order: active, level, stage, error.
QByteArray dictationStateJson(const QJsonObject& state);

}  // namespace parlex::windows
