/*
 * Checks the two corners of a point set, its per-objective minimum and maximum, against
 * hand-worked answers for both point types.
 */
#include "front/extreme_points.hpp"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tests/front/front_test_points.hpp"

namespace karvo::front_test {

namespace {

TEST(ExtremePoints, AreTheSmallestAndLargestOfEachObjective) {
  struct Case {
    std::vector<std::pair<int, int>> points;
    std::pair<int, int> ideal;
    std::pair<int, int> nadir;
  };
  // A corner need not be a point of the set: (2, 0) joins the 2 of (2, 6) to the 0 of (9, 0).
  // Dominated points count too: (3, 8) sets the nadir although (3, 1) dominates it.
  const Case cases[] = {
      {{{4, 2}}, {4, 2}, {4, 2}},
      {{{5, 3}, {2, 6}, {5, 3}, {9, 0}}, {2, 0}, {9, 6}},
      {{{3, 8}, {3, 1}}, {3, 1}, {3, 8}},
      {{{-1, 7}, {-5, 2}, {0, -3}}, {-5, -3}, {0, 7}},
  };
  for_each_point_type([&]<class Point>() {
    for (const Case& c : cases) {
      const std::vector<Point> points = points_at<Point>(c.points);
      EXPECT_EQ(ideal_point(points), point_at<Point>(c.ideal.first, c.ideal.second))
          << points.front();
      EXPECT_EQ(nadir_point(points), point_at<Point>(c.nadir.first, c.nadir.second))
          << points.front();
    }
  });
}

}  // namespace

}  // namespace karvo::front_test
