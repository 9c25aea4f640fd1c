/*
 * Works out the bar's position by arithmetic alone, without touching a window.
 */
#include "windows/placement.h"

#include <cmath>

namespace parlex::windows {

long roundHalfAway(double value) {
    return static_cast<long>(std::round(value));
}

std::optional<Point> barPlacement(const std::optional<WorkArea>& area, double width, double height) {
    if (!area || area->scale <= 0) return std::nullopt;
    const double s = area->scale;
    // An area at x 0, 3840 wide at scale 2, is 1920 logical pixels wide, so an 800 wide window
    // gets left 560.
    const double left = area->x / s + (area->width / s - width) * 0.5;
    const double top = area->y / s + area->height / s - height - 18;
    return Point{roundHalfAway(left), roundHalfAway(top)};
}

}  // namespace parlex::windows
