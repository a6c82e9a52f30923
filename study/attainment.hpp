#pragma once

#include <span>
#include <vector>

#include "study/quality_indicators.hpp"

namespace karvo {

// The empirical attainment function of n runs (their fronts): a point z is attained at level k
// when at least k of the runs hold a point weakly dominating z.

// The minimal points of the level-k attainment surface for each k in `levels` (1 <= k <= n),
// by rising x: the k-th surface is the lower boundary of the points attained by k runs.
// O(N log N) for N points in all. Levels above the number of runs give an empty surface.
std::vector<std::vector<Point2D>> attainment_surfaces(std::span<const std::vector<Point2D>> runs,
                                                      std::span<const int> levels);

// The levels of the best, median and worst surfaces of n runs: 1, ceil(n / 2), n.
std::vector<int> best_median_worst_levels(int run_count);

// An axis-parallel rectangle [x0, x1) x [y0, y1) in which the attainment probability of the
// first set of runs minus that of the second is `difference` (in [-1, 1]).
struct DifferenceRegion {
  double x0 = 0.0, x1 = 0.0, y0 = 0.0, y1 = 0.0;
  double difference = 0.0;
};

// The regions where the attainment probabilities of `first` and `second` differ by at least
// `threshold_percent` percentage points (in either direction). The grid is cut at every coordinate
// of the points; cells beyond the largest coordinates extend to `limit`. Vertically adjacent cells
// of equal difference are merged. O(X (Y + n log n)) for X distinct x and Y distinct y values.
std::vector<DifferenceRegion> attainment_differences(std::span<const std::vector<Point2D>> first,
                                                     std::span<const std::vector<Point2D>> second,
                                                     int threshold_percent, Point2D limit);

}  // namespace karvo
