#pragma once

#include <optional>
#include <span>

#include "front/front_point.hpp"

// The hypervolume the experiment report shows: the area of a front (front/dominated_area.hpp)
// normalised by the box from the ideal point to the reference point, both objectives minimised.

namespace karvo {

// For each objective, its largest value over `points` (not empty) plus a tenth of that value's
// magnitude, rounded up: ceil(1.1 x largest) for the non-negative objectives KARVO writes, and
// still beyond the largest value should one be negative. Integer arithmetic throughout, so that a
// largest value of 10 gives 11 and not the 12 that 1.1 * 10 in doubles would round up to.
FrontPoint default_reference_point(std::span<const FrontPoint> points);

// The area `points` dominate below `reference` divided by the area of the box from `ideal` to
// `reference`; in [0, 1] when no point is better than `ideal` in either objective. No value when
// `reference` lies below `ideal` in an objective: the box is then empty and no point counts.
//
// A box of zero width in one objective (every point has the ideal value there and the reference
// equals it) takes the limit of the normalised area as that side opens: the share of the other
// side covered by the points lying on the ideal value. A box of zero width in both objectives
// gives 1 when a point reaches the ideal point and 0 otherwise.
std::optional<double> normalised_hypervolume(std::span<const FrontPoint> points, FrontPoint ideal,
                                             FrontPoint reference);

}  // namespace karvo
