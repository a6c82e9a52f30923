#include "study/attainment.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace karvo {
namespace {

// Three runs; worked out by sweeping x and taking the k-th smallest of the runs' best y.
const std::vector<std::vector<Point2D>> three_runs{
    {{1, 3}, {3, 1}},
    {{2, 2}},
    {{1, 4}, {4, 1}},
};

TEST(Attainment, BestMedianAndWorstSurfacesOfThreeFronts) {
  const std::vector<int> levels = best_median_worst_levels(3);
  EXPECT_EQ(levels, (std::vector<int>{1, 2, 3}));
  const auto surfaces = attainment_surfaces(three_runs, levels);
  ASSERT_EQ(surfaces.size(), 3u);
  EXPECT_EQ(surfaces[0], (std::vector<Point2D>{{1, 3}, {2, 2}, {3, 1}}));
  EXPECT_EQ(surfaces[1], (std::vector<Point2D>{{1, 4}, {2, 3}, {3, 2}, {4, 1}}));
  EXPECT_EQ(surfaces[2], (std::vector<Point2D>{{2, 4}, {4, 2}}));
  EXPECT_TRUE(attainment_surfaces(three_runs, std::vector<int>{4})[0].empty());
}

TEST(Attainment, DifferencesAboveTheThresholdOnly) {
  const std::vector<std::vector<Point2D>> second{three_runs[1]};
  const auto regions = attainment_differences(three_runs, second, 20, {10, 10});
  const auto difference_at = [&](Point2D z) {
    for (const DifferenceRegion& r : regions) {
      if (r.x0 <= z.x && z.x < r.x1 && r.y0 <= z.y && z.y < r.y1) return r.difference;
    }
    return 0.0;
  };
  EXPECT_DOUBLE_EQ(difference_at({1.5, 3.5}), 1.0 / 3.0);   // only the first run of three
  EXPECT_DOUBLE_EQ(difference_at({2.5, 2.5}), -2.0 / 3.0);  // the second's single run
  EXPECT_DOUBLE_EQ(difference_at({5, 5}), 0.0);             // everyone attains it
  EXPECT_DOUBLE_EQ(difference_at({0.5, 9}), 0.0);           // nobody does
  EXPECT_DOUBLE_EQ(difference_at({1, 4.5}), 2.0 / 3.0);  // the first and third runs, not the second
  // At 40 points the one-in-three regions are no longer shown.
  const auto strong = attainment_differences(three_runs, second, 40, {10, 10});
  for (const DifferenceRegion& r : strong) EXPECT_GE(std::abs(r.difference), 0.4);
  EXPECT_LT(strong.size(), regions.size());
}

}  // namespace
}  // namespace karvo
