#pragma once

#include <QByteArray>
#include <QString>

class QWidget;

namespace parlex::windows {

// The window control a page has over its own window: sizes, position, stacking, visibility and the
// primary monitor. Answers the bridge envelope (`{"ok": …}` or `{"error": "…"}`) as JSON text.
QByteArray runWindowOp(QWidget* window, const QString& op, const QByteArray& argsJson);

}  // namespace parlex::windows
