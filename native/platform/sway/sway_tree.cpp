/*
 * Reads the JSON layout tree and picks application windows out of it as `SwayView` values. Both
 * entry points parse the text themselves and walk it recursively from the root, keeping no state
 * between calls. One walk looks for the focused view, the other gathers visible views in focus
 * order, and `visibleViews` joins the two by moving the focused one to the front. Text that is not
 * a JSON object gives an empty result.
 */
#include "sway_tree.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

namespace parlex::os {

namespace {

// Tiled and floating children alike.
std::vector<QJsonObject> childrenOf(const QJsonObject& node) {
    std::vector<QJsonObject> children;
    // A key the node lacks reads as an empty array, so leaves need no check of their own.
    for (const char* key : {"nodes", "floating_nodes"}) {
        for (const QJsonValue& child : node.value(QLatin1String(key)).toArray()) children.push_back(child.toObject());
    }
    return children;
}

// A container that holds an application's surface: views have a pid (or, for X11 ones, a window).
bool isView(const QJsonObject& node) {
    const QString type = node.value(QLatin1String("type")).toString();
    return (type == QLatin1String("con") || type == QLatin1String("floating_con")) && node.contains(QLatin1String("pid")) &&
           childrenOf(node).empty();
}

SwayView viewOf(const QJsonObject& node) {
    // Qt's JSON getters turn an absent or null value into zero, false or an empty string. That is
    // how an X11 window ends up with an empty `appId` and a Wayland one with an empty class.
    SwayView view;
    view.conId = node.value(QLatin1String("id")).toInteger();
    view.pid = node.value(QLatin1String("pid")).toInt();
    view.title = node.value(QLatin1String("name")).toString().toStdString();
    view.appId = node.value(QLatin1String("app_id")).toString().toStdString();
    const QJsonObject properties = node.value(QLatin1String("window_properties")).toObject();
    view.windowClass = properties.value(QLatin1String("class")).toString().toStdString();
    view.windowInstance = properties.value(QLatin1String("instance")).toString().toStdString();
    view.xwayland = node.value(QLatin1String("shell")).toString() == QLatin1String("xwayland");
    return view;
}

std::optional<QJsonObject> parse(std::string_view tree) {
    // `fromRawData` does not copy the bytes, so `tree` has to stay alive until the parse is done.
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromRawData(tree.data(), static_cast<qsizetype>(tree.size())));
    if (!document.isObject()) return std::nullopt;
    return document.object();
}

std::optional<SwayView> findFocused(const QJsonObject& node) {
    // A focused node that is not a view, such as an empty workspace, does not end the search; its
    // children are still tried.
    if (node.value(QLatin1String("focused")).toBool() && isView(node)) return viewOf(node);
    for (const QJsonObject& child : childrenOf(node)) {
        if (auto found = findFocused(child)) return found;
    }
    return std::nullopt;
}

// Walks the children in the node's focus order (its "focus" list of ids, most recent first), those
// it does not list last.
void collectVisible(const QJsonObject& node, std::vector<SwayView>& views) {
    if (isView(node)) {
        if (node.value(QLatin1String("visible")).toBool()) views.push_back(viewOf(node));
        return;
    }
    std::vector<QJsonObject> children = childrenOf(node);
    const QJsonArray focus = node.value(QLatin1String("focus")).toArray();
    // The position in the focus list, or the list's size for an id it lacks. With focus [7, 5],
    // children 5, 6, 7 rank 1, 2, 0 and come out as 7, 5, 6.
    const auto rank = [&focus](const QJsonObject& child) {
        const qint64 id = child.value(QLatin1String("id")).toInteger();
        for (qsizetype i = 0; i < focus.size(); ++i) {
            if (focus.at(i).toInteger() == id) return i;
        }
        return focus.size();
    };
    // The sort has to be stable: unlisted children share one rank and keep their order in the
    // tree.
    std::ranges::stable_sort(children, {}, rank);
    for (const QJsonObject& child : children) collectVisible(child, views);
}

}  // namespace

std::optional<SwayView> focusedView(std::string_view tree) {
    const auto root = parse(tree);
    if (!root) return std::nullopt;
    return findFocused(*root);
}

std::vector<SwayView> visibleViews(std::string_view tree) {
    std::vector<SwayView> views;
    const auto root = parse(tree);
    if (!root) return views;
    collectVisible(*root, views);
    if (const auto focused = findFocused(*root)) {
        const auto at = std::ranges::find(views, focused->conId, &SwayView::conId);
        // Moves one element and leaves the others in order: A, B, C with C focused becomes C, A,
        // B. A focused view that was not collected as visible is not added.
        if (at != views.end()) std::rotate(views.begin(), at, at + 1);
    }
    return views;
}

}  // namespace parlex::os
