/*
 * Moves the main window and the bar window between the shapes the application shows itself in, and
 * offers those moves as bridge commands. Both windows are reused for several shapes, so a method
 * that shows one first sets its cursor handling, focus, stacking, workspaces, size and place,
 * otherwise attributes of the previous shape would remain. Changes to the main window are recorded
 * in mainShape_, which mainIsOut reads together with the window's real visibility. The presenting
 * methods answer a missing window with a failed outcome, and the presence and dictation shapes
 * also broadcast an event to the pages.
 */
#include "windows/window_shapes.h"

#include <QJsonValue>
#include <QWidget>

#include "shell/event_hub.h"
#include "windows/pointer_drag.h"
#include "windows/window_attributes.h"

namespace parlex::windows {

namespace {

const QString kMainMissing = QStringLiteral("main window missing");
const QString kBarMissing = QStringLiteral("bar window missing");
const QString kWindowMissing = QStringLiteral("window_missing");

// One logical pixel: the window stays shown but takes up next to no room.
constexpr QSize kParked{1, 1};

// Has no retry member, so dictationStateJson leaves that member out for states built here.
QJsonObject hudState(bool active) {
    return {{"active", active}, {"level", 0}, {"stage", QJsonValue::Null}, {"error", QJsonValue::Null}};
}

}  // namespace

// Each row gives size, minimum, atBottom and floating in that order. The palette asks for 760 by
// 560 with a minimum of 640 by 420, is centred and floats. An empty name matches no comparison and
// gets the last row.
SurfaceShape surfaceShape(const QString& surface) {
    if (surface == QLatin1String("palette")) return {{760, 560}, {640, 420}, false, true};
    if (surface == QLatin1String("processing")) return {{440, 64}, {360, 56}, true, true};
    if (surface == QLatin1String("result")) return {{900, 640}, {720, 480}, false, true};
    if (surface == QLatin1String("onboarding")) return {{920, 680}, {720, 480}, false, false};
    return {{980, 720}, {720, 480}, false, false};
}

// Joined by hand because QJsonObject keeps its keys sorted: serialising the object itself would
// put error before level. A retry that is absent or null is left out, not written as null.
QByteArray dictationStateJson(const QJsonObject& state) {
    const QJsonValue retry = state.value("retry");
    return "{\"active\":" + bridge::jsonText(state.value("active")) + ",\"level\":" + bridge::jsonText(state.value("level")) +
           ",\"stage\":" + bridge::jsonText(state.value("stage")) + ",\"error\":" + bridge::jsonText(state.value("error")) +
           (retry.isBool() ? ",\"retry\":" + bridge::jsonText(retry) : QByteArray()) + "}";
}

void WindowShapes::hideMain() {
    QWidget* main = windows_.main;
    if (!main) return;
    // Focus, stacking and workspaces return to plain values before the window goes away. Size and
    // cursor handling stay as they were, since the methods that show the main window set both
    // again.
    setFocusable(system_, main, true);
    setAlwaysOnTop(main, false);
    setOnAllWorkspaces(system_, main, false);
    main->hide();
    mainShape_ = MainShape::Hidden;
}

bool WindowShapes::mainIsOut() const {
    // Both tests are needed. A parked window still counts as visible for Qt, and a window hidden
    // elsewhere can leave mainShape_ naming a shape that is no longer on the screen.
    return windows_.main && windows_.main->isVisible() && mainShape_ != MainShape::Hidden &&
           mainShape_ != MainShape::Parked;
}

bridge::Outcome WindowShapes::presentBar(QSize size) {
    QWidget* bar = windows_.bar;
    if (!bar) return bridge::Outcome::failure(kBarMissing, kWindowMissing);
    // The bar never takes the focus, neither when shown nor when another window goes away: the
    // user's typing stays with their application, and its buttons work by click alone.
    setFocusable(system_, bar, false);
    setIgnoresCursor(bar, false);
    setAlwaysOnTop(bar, true);
    setOnAllWorkspaces(system_, bar, true);
    setFixedLogicalSize(bar, size);
    placeAtBar(bar, size);
    showWithoutFocus(bar);
    // Set again because showing the window may give it a new native window after the on-top change
    // above, and the new one would lack the earlier workspace setting.
    setOnAllWorkspaces(system_, bar, true);
    return bridge::Outcome::null();
}

bridge::Outcome WindowShapes::presentPresenceBar() {
    // Runs before the bar is checked, so the main window is hidden even when the bar is missing
    // and the command fails.
    hideMain();
    const bridge::Outcome shown = presentBar(kPresenceBarSize);
    if (!shown.ok) return shown;
    events_.broadcast(QStringLiteral("duvodada-collapse"));
    return bridge::Outcome::null();
}

bridge::Outcome WindowShapes::emitDictationState(const QJsonObject& state) {
    if (!windows_.bar) return bridge::Outcome::failure(kBarMissing, kWindowMissing);
    events_.broadcast(QStringLiteral("dictation-state"), dictationStateJson(state));
    return bridge::Outcome::null();
}

bridge::Outcome WindowShapes::presentDictationHud() {
    const bridge::Outcome shown = presentBar(kDictationHudSize);
    if (!shown.ok) return shown;
    return emitDictationState(hudState(true));
}

bridge::Outcome WindowShapes::collapseDictationHud() {
    // The inactive state goes out while the bar still has its size of 440 by 64; the shrink to 168
    // by 18 follows. The main window, parked for the dictation, is hidden last, so a failure on
    // the way leaves it as it was.
    const bridge::Outcome emitted = emitDictationState(hudState(false));
    if (!emitted.ok) return emitted;
    const bridge::Outcome shown = presentBar(kPresenceBarSize);
    if (!shown.ok) return shown;
    hideMain();
    return bridge::Outcome::null();
}

bridge::Outcome WindowShapes::parkMainForDictation() {
    QWidget* main = windows_.main;
    if (!main) return bridge::Outcome::failure(kMainMissing, kWindowMissing);
    // Clicks pass through the parked window and it refuses the focus, so it cannot disturb the
    // application being dictated into even though it is on top on every workspace.
    setIgnoresCursor(main, true);
    setFocusable(system_, main, false);
    setAlwaysOnTop(main, true);
    setOnAllWorkspaces(system_, main, true);
    setFixedLogicalSize(main, kParked);
    placeAtBar(main, kParked);
    showWithoutFocus(main);
    setOnAllWorkspaces(system_, main, true);
    mainShape_ = MainShape::Parked;
    return bridge::Outcome::null();
}

bridge::Outcome WindowShapes::presentCommandHud() {
    // The pill appears in the bar's place, so the bar leaves first, even if the main window then
    // turns out to be missing.
    if (windows_.bar) windows_.bar->hide();
    QWidget* main = windows_.main;
    if (!main) return bridge::Outcome::failure(kMainMissing, kWindowMissing);
    // The pill takes the focus and later hands it to the application the result goes to. Where
    // Parlex cannot hand it over, the pill never has it: the main window (the palette) goes away
    // first, which gives the focus back to that application, and the pill works by click alone.
    const bool focus = system_.activatesOtherApplications();
    if (!focus) main->hide();
    setIgnoresCursor(main, false);
    setFocusable(system_, main, focus);
    setAlwaysOnTop(main, true);
    setOnAllWorkspaces(system_, main, true);
    // Only the size of the processing row is used, 440 by 64. Its minimum has no effect here
    // because the pill's size is fixed.
    const QSize size = surfaceShape(QStringLiteral("processing")).size;
    setFixedLogicalSize(main, size);
    placeAtBar(main, size);
    if (focus) {
        showAndFocus(main);
    } else {
        showWithoutFocus(main);
    }
    setOnAllWorkspaces(system_, main, true);
    mainShape_ = MainShape::CommandHud;
    return bridge::Outcome::null();
}

bridge::Outcome WindowShapes::prepareMainWindow(bool focus, const QString& surface) {
    if (windows_.bar) windows_.bar->hide();
    QWidget* main = windows_.main;
    if (!main) return bridge::Outcome::failure(kMainMissing, kWindowMissing);
    const SurfaceShape shape = surfaceShape(surface);
    setIgnoresCursor(main, false);
    setFocusable(system_, main, true);
    // Lifts the fixed size left by a pill or by parking; otherwise the window would stay at, say,
    // 1 by 1 through the resize below.
    clearSizeConstraints(main);
    main->setMinimumSize(boundedSize(main, shape.minimum.width(), shape.minimum.height()));
    // Clears the minimised bit alone and keeps other states, such as maximised.
    main->setWindowState(main->windowState() & ~Qt::WindowMinimized);
    main->resize(boundedSize(main, shape.size.width(), shape.size.height()));
    // Centring also serves as the fallback when a bottom surface cannot be placed at the bar.
    if (!shape.atBottom || !placeAtBar(main, main->size())) centreOnMonitor(main);
    setAlwaysOnTop(main, false);
    setOnAllWorkspaces(system_, main, false);
    if (focus) {
        showAndFocus(main);
    } else {
        showWithoutFocus(main);
    }
    // A floating panel goes above the others once it is on the screen: the toolkit makes a new
    // native window for one that is shown after being put on top while hidden.
    if (shape.floating) {
        setAlwaysOnTop(main, true);
        setOnAllWorkspaces(system_, main, true);
    }
    mainShape_ = MainShape::Surface;
    return bridge::Outcome::null();
}

void WindowShapes::showMainWindow() {
    // The outcome is dropped: a missing main window is the one failure prepareMainWindow has, and
    // the check below covers it. With no surface given the dashboard's shape is used.
    prepareMainWindow(true);
    if (windows_.main) events_.broadcast(QStringLiteral("duvodada-show"));
}

// The handlers capture this, so the object must outlive the calls the bridge makes to them.
void WindowShapes::registerCommands(bridge::CommandBridge& bridge) {
    using bridge::CheckedArgs;
    bridge.handle("present_presence_bar", [this](const CheckedArgs&) { return presentPresenceBar(); });
    bridge.handle("present_dictation_hud", [this](const CheckedArgs&) { return presentDictationHud(); });
    bridge.handle("collapse_dictation_hud", [this](const CheckedArgs&) { return collapseDictationHud(); });
    bridge.handle("park_main_for_dictation", [this](const CheckedArgs&) { return parkMainForDictation(); });
    bridge.handle("present_command_hud", [this](const CheckedArgs&) { return presentCommandHud(); });
    bridge.handle("prepare_main_window", [this](const CheckedArgs& args) {
        return prepareMainWindow(args.value("focus").toBool(), args.value("surface").toString());
    });
    bridge.handle("start_window_drag", [this](const QString& caller, const CheckedArgs&) {
        // The calling page moves its own window; a caller other than "bar" means the main window.
        QWidget* window = caller == QLatin1String("bar") ? windows_.bar.data() : windows_.main.data();
        if (!window) return bridge::Outcome::failure(QStringLiteral("window missing"), kWindowMissing);
        if (!dragWithPointer(window)) return bridge::Outcome::failure(QStringLiteral("the window cannot be moved now"));
        return bridge::Outcome::null();
    });
    bridge.handle("open_main_dashboard", [this](const CheckedArgs&) {
        showMainWindow();
        return bridge::Outcome::null();
    });
    bridge.handle("emit_dictation_state",
                  [this](const CheckedArgs& args) { return emitDictationState(args.value("state").toObject()); });
}

}  // namespace parlex::windows
