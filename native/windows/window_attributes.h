#pragma once

#include <QSize>
#include <QWidget>
#include <optional>

#include "platform/window_system.h"
#include "windows/placement.h"

namespace parlex::windows {

// Attribute changes on a shown or hidden top-level window, applied through its QWindow so the
// native window is never recreated.
void setIgnoresCursor(QWidget* window, bool ignore);
void setFocusable(os::WindowSystem& system, QWidget* window, bool focusable);
void setAlwaysOnTop(QWidget* window, bool onTop);
void setOnAllWorkspaces(os::WindowSystem& system, QWidget* window, bool all);
void setFixedLogicalSize(QWidget* window, QSize size);
// A size asked for by a page, rounded and kept within the window's monitor (at least 1 x 1): a
// window larger than the screen is of no use and can exhaust the memory of its drawing surface.
QSize boundedSize(QWidget* window, double width, double height);
void clearSizeConstraints(QWidget* window);

// The work area and scale of the monitor the window is on, else the primary one.
std::optional<WorkArea> currentWorkArea(QWidget* window);
std::optional<WorkArea> primaryWorkArea();

// Moves the window to the bar placement for its size; false when no monitor is known.
bool placeAtBar(QWidget* window, QSize size);
void centreOnMonitor(QWidget* window);

// Shows without taking the focus from the current application.
void showWithoutFocus(QWidget* window);
void showAndFocus(QWidget* window);

}  // namespace parlex::windows
