#pragma once

class QWidget;

namespace parlex::windows {

// Moves the window with the pointer, keeping the pointer's spot on the window, until the left
// button is released. False when the button is no longer held.
bool dragWithPointer(QWidget* window);

}  // namespace parlex::windows
