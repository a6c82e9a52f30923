#pragma once

#include <span>

#include "front/front_point.hpp"

// The hypervolume of a set of points in the plane, both objectives minimised: the area it
// dominates below a reference point.

namespace karvo {

// The area dominated by `points` and bounded by `reference`. A point that is not strictly better
// than the reference in both objectives adds nothing; dominated and repeated points add nothing
// more. O(n log n). Summed as vertical strips by rising first objective. For integer points the
// strips are integer-sided, so the sum is exact while the area stays below 2^53.
double dominated_area(std::span<const FrontPoint> points, FrontPoint reference);
double dominated_area(std::span<const Point2D> points, Point2D reference);

}  // namespace karvo
