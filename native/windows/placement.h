#pragma once

#include <optional>

namespace parlex::windows {

struct Point {
    long x;
    long y;
    bool operator==(const Point&) const = default;
};

// A monitor's work area in physical pixels and its scale factor.
struct WorkArea {
    double x;
    double y;
    double width;
    double height;
    double scale;
};

// Rounds half away from zero.
long roundHalfAway(double value);

// Where a window of logical size (width, height) goes: centred horizontally in the work area with
// its bottom edge 18 logical pixels above the work area's bottom, in logical pixels. nullopt when
// no monitor is known.
std::optional<Point> barPlacement(const std::optional<WorkArea>& area, double width, double height);

}  // namespace parlex::windows
