/*
 * Runs window operations asked for by name with JSON arguments. runWindowOp finds the handler in a
 * table, calls it with the window and the parsed arguments, and wraps the Outcome with
 * answerEnvelope. A missing window, an unknown name or a handler's refusal travels back as a
 * failure Outcome through that same envelope.
 */
#include "windows/window_ops.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <map>

#include "bridge/command_bridge.h"
#include "windows/pointer_drag.h"
#include "windows/window_attributes.h"

namespace parlex::windows {

namespace {

using bridge::Outcome;
using Op = std::function<Outcome(QWidget*, const QJsonObject&)>;

// Both numbers are required: if one is missing or is a string the answer is nullopt, and each
// caller decides what that means. A size of 0 comes back as 1, from the lower bound in
// boundedSize.
std::optional<QSize> sizeArg(QWidget* window, const QJsonObject& args) {
    if (!args.value("width").isDouble() || !args.value("height").isDouble()) return std::nullopt;
    return boundedSize(window, args.value("width").toDouble(), args.value("height").toDouble());
}

Outcome boolResult(bool value) {
    return Outcome::result(value ? "true" : "false");
}

// Built at the first call and shared afterwards. Handlers may use the window without a null check,
// because runWindowOp makes that check before calling one.
const std::map<QString, Op>& ops() {
    static const std::map<QString, Op> table = {
        {"isMinimized", [](QWidget* w, const QJsonObject&) { return boolResult(w->isMinimized()); }},
        {"isVisible", [](QWidget* w, const QJsonObject&) { return boolResult(w->isVisible()); }},
        {"unminimize",
         [](QWidget* w, const QJsonObject&) {
             // Clears the minimised bit alone, so a window that was also maximised keeps that
             // state.
             w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
             return Outcome::null();
         }},
        {"setMinSize",
         [](QWidget* w, const QJsonObject& args) {
             // Without a usable size the minimum returns to 0 x 0, which lifts the constraint
             // instead of failing.
             w->setMinimumSize(sizeArg(w, args).value_or(QSize(0, 0)));
             return Outcome::null();
         }},
        {"setMaxSize",
         [](QWidget* w, const QJsonObject& args) {
             // QWIDGETSIZE_MAX is Qt's default maximum, so a call without a usable size removes
             // the limit.
             w->setMaximumSize(sizeArg(w, args).value_or(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)));
             return Outcome::null();
         }},
        {"setSize",
         [](QWidget* w, const QJsonObject& args) {
             const auto size = sizeArg(w, args);
             if (!size) return Outcome::failure(QStringLiteral("setSize needs a width and a height"));
             w->resize(*size);
             return Outcome::null();
         }},
        {"setPosition",
         [](QWidget* w, const QJsonObject& args) {
             if (!args.value("x").isDouble() || !args.value("y").isDouble()) {
                 return Outcome::failure(QStringLiteral("setPosition needs x and y"));
             }
             const auto coordinate = [&](const char* key) {
                 // Clamped as a long before the narrowing cast, so 250000 becomes 100000 and the
                 // result fits an int.
                 return static_cast<int>(std::clamp(roundHalfAway(args.value(QLatin1String(key)).toDouble()), -100000L, 100000L));
             };
             w->move(coordinate("x"), coordinate("y"));
             return Outcome::null();
         }},
        {"center",
         [](QWidget* w, const QJsonObject&) {
             centreOnMonitor(w);
             return Outcome::null();
         }},
        {"setIgnoreCursorEvents",
         [](QWidget* w, const QJsonObject& args) {
             // A missing or non-boolean argument reads as false, as it does in setAlwaysOnTop.
             setIgnoresCursor(w, args.value("ignore").toBool());
             return Outcome::null();
         }},
        {"setAlwaysOnTop",
         [](QWidget* w, const QJsonObject& args) {
             setAlwaysOnTop(w, args.value("onTop").toBool());
             return Outcome::null();
         }},
        {"setVisibleOnAllWorkspaces",
         [](QWidget* w, const QJsonObject& args) {
             setOnAllWorkspaces(w, args.value("all").toBool());
             return Outcome::null();
         }},
        {"show",
         [](QWidget* w, const QJsonObject&) {
             // Leaves the focus where it is; `setFocus` below also shows the window but takes the
             // focus.
             showWithoutFocus(w);
             return Outcome::null();
         }},
        {"setFocus",
         [](QWidget* w, const QJsonObject&) {
             showAndFocus(w);
             return Outcome::null();
         }},
        {"startDragging",
         [](QWidget* w, const QJsonObject&) {
             // Fails when the left button is already up by the time the request arrives.
             if (!dragWithPointer(w)) return Outcome::failure(QStringLiteral("the window cannot be moved now"));
             return Outcome::null();
         }},
        {"primaryMonitor",
         [](QWidget*, const QJsonObject&) {
             const auto area = primaryWorkArea();
             // Having no screen is answered with null, not with a failure. The position and size
             // below are physical pixels, unlike the logical ones that setPosition hands to the
             // widget.
             if (!area) return Outcome::null();
             const QJsonObject monitor{{"x", area->x},
                                       {"y", area->y},
                                       {"width", area->width},
                                       {"height", area->height},
                                       {"scaleFactor", area->scale}};
             return Outcome::result(QJsonDocument(monitor).toJson(QJsonDocument::Compact));
         }},
    };
    return table;
}

}  // namespace

QByteArray runWindowOp(QWidget* window, const QString& op, const QByteArray& argsJson) {
    Outcome outcome = Outcome::failure(QStringLiteral("unknown window operation `%1`").arg(op));
    const auto found = ops().find(op);
    // Tested ahead of the lookup result, so without a window even an unknown name answers "window
    // missing".
    if (!window) {
        outcome = Outcome::failure(QStringLiteral("window missing"));
    } else if (found != ops().end()) {
        // Text that is not a JSON object becomes an empty object, so a handler sees missing
        // arguments rather than a parse error.
        outcome = found->second(window, QJsonDocument::fromJson(argsJson).object());
    }
    return bridge::answerEnvelope(outcome);
}

}  // namespace parlex::windows
