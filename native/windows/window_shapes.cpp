#include "windows/window_shapes.h"

#include <QJsonValue>
#include <QWidget>

#include "shell/event_hub.h"
#include "windows/window_attributes.h"

namespace parlex::windows {

namespace {

const QString kMainMissing = QStringLiteral("main window missing");
const QString kBarMissing = QStringLiteral("bar window missing");

constexpr QSize kPresenceBar{168, 18};
constexpr QSize kDictationHud{440, 64};
constexpr QSize kCommandHud{440, 64};
constexpr QSize kParked{1, 1};

QByteArray jsonValue(const QJsonValue& value) {
    if (value.isNull() || value.isUndefined()) return "null";
    if (value.isBool()) return value.toBool() ? "true" : "false";
    if (value.isDouble()) return QByteArray::number(value.toDouble(), 'g', 17);
    return bridge::jsonString(value.toString());
}

QJsonObject hudState(bool active) {
    return {{"active", active}, {"level", 0}, {"stage", QJsonValue::Null}, {"error", QJsonValue::Null}};
}

}  // namespace

QByteArray dictationStateJson(const QJsonObject& state) {
    return "{\"active\":" + jsonValue(state.value("active")) + ",\"level\":" + jsonValue(state.value("level")) +
           ",\"stage\":" + jsonValue(state.value("stage")) + ",\"error\":" + jsonValue(state.value("error")) + "}";
}

void WindowShapes::hideMain() {
    QWidget* main = windows_.main;
    if (!main) return;
    setFocusable(main, true);
    setAlwaysOnTop(main, false);
    setOnAllWorkspaces(main, false);
    main->hide();
}

bridge::Outcome WindowShapes::presentBar(int width, int height) {
    QWidget* bar = windows_.bar;
    if (!bar) return bridge::Outcome::failure(kBarMissing);
    // The bar never takes the focus, neither when shown nor when another window goes away: the
    // user's typing stays with their application, and its buttons work by click alone.
    setFocusable(bar, false);
    setIgnoresCursor(bar, false);
    setAlwaysOnTop(bar, true);
    setOnAllWorkspaces(bar, true);
    setFixedLogicalSize(bar, {width, height});
    placeAtBar(bar, {width, height});
    showWithoutFocus(bar);
    setOnAllWorkspaces(bar, true);
    return bridge::Outcome::null();
}

bridge::Outcome WindowShapes::presentPresenceBar() {
    hideMain();
    const bridge::Outcome shown = presentBar(kPresenceBar.width(), kPresenceBar.height());
    if (!shown.ok) return shown;
    events_.broadcast(QStringLiteral("duvodada-collapse"));
    return bridge::Outcome::null();
}

bridge::Outcome WindowShapes::emitDictationState(const QJsonObject& state) {
    if (!windows_.bar) return bridge::Outcome::failure(kBarMissing);
    events_.broadcast(QStringLiteral("dictation-state"), dictationStateJson(state));
    return bridge::Outcome::null();
}

bridge::Outcome WindowShapes::presentDictationHud() {
    const bridge::Outcome shown = presentBar(kDictationHud.width(), kDictationHud.height());
    if (!shown.ok) return shown;
    return emitDictationState(hudState(true));
}

bridge::Outcome WindowShapes::collapseDictationHud() {
    const bridge::Outcome emitted = emitDictationState(hudState(false));
    if (!emitted.ok) return emitted;
    const bridge::Outcome shown = presentBar(kPresenceBar.width(), kPresenceBar.height());
    if (!shown.ok) return shown;
    hideMain();
    return bridge::Outcome::null();
}

bridge::Outcome WindowShapes::parkMainForDictation() {
    QWidget* main = windows_.main;
    if (!main) return bridge::Outcome::failure(kMainMissing);
    setIgnoresCursor(main, true);
    setFocusable(main, false);
    setAlwaysOnTop(main, true);
    setOnAllWorkspaces(main, true);
    setFixedLogicalSize(main, kParked);
    placeAtBar(main, kParked);
    showWithoutFocus(main);
    setOnAllWorkspaces(main, true);
    return bridge::Outcome::null();
}

bridge::Outcome WindowShapes::presentCommandHud() {
    if (windows_.bar) windows_.bar->hide();
    QWidget* main = windows_.main;
    if (!main) return bridge::Outcome::failure(kMainMissing);
    setIgnoresCursor(main, false);
    setFocusable(main, true);
    setAlwaysOnTop(main, true);
    setOnAllWorkspaces(main, true);
    setFixedLogicalSize(main, kCommandHud);
    placeAtBar(main, kCommandHud);
    showAndFocus(main);
    setOnAllWorkspaces(main, true);
    return bridge::Outcome::null();
}

bridge::Outcome WindowShapes::prepareMainWindow(bool focus, std::optional<double> width,
                                                std::optional<double> height) {
    if (windows_.bar) windows_.bar->hide();
    QWidget* main = windows_.main;
    if (!main) return bridge::Outcome::failure(kMainMissing);
    setIgnoresCursor(main, false);
    setFocusable(main, true);
    clearSizeConstraints(main);
    setAlwaysOnTop(main, false);
    setOnAllWorkspaces(main, false);
    main->resize(boundedSize(main, width.value_or(980), height.value_or(720)));
    centreOnMonitor(main);
    if (focus) {
        showAndFocus(main);
    } else {
        showWithoutFocus(main);
    }
    return bridge::Outcome::null();
}

void WindowShapes::showMainWindow() {
    prepareMainWindow(true, std::nullopt, std::nullopt);
    if (windows_.main) events_.broadcast(QStringLiteral("duvodada-show"));
}

void WindowShapes::registerCommands(bridge::CommandBridge& bridge) {
    using bridge::CheckedArgs;
    bridge.handle("present_presence_bar", [this](const CheckedArgs&) { return presentPresenceBar(); });
    bridge.handle("present_dictation_hud", [this](const CheckedArgs&) { return presentDictationHud(); });
    bridge.handle("collapse_dictation_hud", [this](const CheckedArgs&) { return collapseDictationHud(); });
    bridge.handle("park_main_for_dictation", [this](const CheckedArgs&) { return parkMainForDictation(); });
    bridge.handle("present_command_hud", [this](const CheckedArgs&) { return presentCommandHud(); });
    bridge.handle("prepare_main_window", [this](const CheckedArgs& args) {
        auto number = [&](const char* key) -> std::optional<double> {
            const QJsonValue value = args.value(QLatin1String(key));
            return value.isDouble() ? std::optional<double>(value.toDouble()) : std::nullopt;
        };
        return prepareMainWindow(args.value("focus").toBool(), number("width"), number("height"));
    });
    bridge.handle("open_main_dashboard", [this](const CheckedArgs&) {
        showMainWindow();
        return bridge::Outcome::null();
    });
    bridge.handle("emit_dictation_state",
                  [this](const CheckedArgs& args) { return emitDictationState(args.value("state").toObject()); });
}

}  // namespace parlex::windows
