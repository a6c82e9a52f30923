#pragma once

#include <span>

#include "front/front_point.hpp"

// The corners of the box a set of points spans.

namespace karvo {

// The smallest value of each objective over `points`, which must not be empty.
FrontPoint ideal_point(std::span<const FrontPoint> points);
Point2D ideal_point(std::span<const Point2D> points);

// The largest value of each objective over `points`, which must not be empty: the nadir point
// when `points` are non-dominated.
FrontPoint nadir_point(std::span<const FrontPoint> points);
Point2D nadir_point(std::span<const Point2D> points);

}  // namespace karvo
