#include "front/dominated_area.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "tests/front/front_test_points.hpp"

namespace karvo::front_test {

namespace {

TEST(DominatedArea, MatchesHandComputedAreas) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> points;
    std::pair<int, int> reference;
    double area;
  };
  // Two points (2,6) and (5,3) below (10,10): (5 - 2) * (10 - 6) + (10 - 5) * (10 - 3) = 47.
  const Case cases[] = {
      {"no point", {}, {10, 10}, 0},
      {"one point", {{2, 3}}, {10, 10}, 8 * 7},
      {"two points", {{2, 6}, {5, 3}}, {10, 10}, 47},
      {"two points, other order", {{5, 3}, {2, 6}}, {10, 10}, 47},
      {"dominated and repeated points",
       {{6, 4}, {2, 6}, {5, 3}, {2, 7}, {5, 3}, {5, 9}},
       {10, 10},
       47},
      {"ties in either objective", {{2, 6}, {2, 8}, {5, 3}, {7, 3}}, {10, 10}, 47},
      {"points beyond the reference", {{2, 6}, {12, 1}, {5, 3}, {1, 11}, {12, 12}}, {10, 10}, 47},
      {"point on the reference's edge", {{2, 6}, {10, 1}, {1, 10}}, {10, 10}, 8 * 4},
      {"the reference itself", {{10, 10}}, {10, 10}, 0},
      {"every point beyond the reference", {{2, 6}, {5, 3}}, {1, 1}, 0},
      {"negative values", {{-4, -2}}, {0, 0}, 8},
  };
  for_each_point_type([&]<class Point>() {
    for (const Case& c : cases) {
      const Point reference = point_at<Point>(c.reference.first, c.reference.second);
      EXPECT_EQ(dominated_area(points_at<Point>(c.points), reference), c.area) << c.what;
    }
  });
}

TEST(DominatedArea, OfFractionalPoints) {
  const std::vector<Point2D> points{{0.5, 0.25}, {0.75, 0.125}};
  // 0.25 * 0.75 + 0.25 * 0.875
  EXPECT_EQ(dominated_area(points, {1.0, 1.0}), 0.40625);
}

TEST(DominatedArea, OfIntegerPointsIsExactBelowTwoToThe53) {
  // The box but its unit cell at the origin: 2^52 + 2^26 - 1, which takes all 53 bits.
  const FrontPoint reference{(std::int64_t{1} << 26) + 1, std::int64_t{1} << 26};
  const std::int64_t area = reference.makespan * reference.tardiness - 1;
  ASSERT_LT(area, std::int64_t{1} << 53);
  EXPECT_EQ(dominated_area(std::vector<FrontPoint>{{0, 1}, {1, 0}}, reference),
            static_cast<double>(area));
}

// Integer points: the number of unit cells below the reference that some point weakly dominates.
double brute_force_area(const std::vector<FrontPoint>& points, FrontPoint reference) {
  std::int64_t cells = 0;
  for (std::int64_t x = -20; x < reference.makespan; ++x) {
    for (std::int64_t y = -20; y < reference.tardiness; ++y) {
      cells += std::any_of(points.begin(), points.end(), [&](const FrontPoint& p) {
        return p.makespan <= x && p.tardiness <= y;
      });
    }
  }
  return static_cast<double>(cells);
}

// Points in floating point: the grid of every coordinate of the points inside the reference and
// of the reference, each cell counted whole when some point dominates its lower corner.
double brute_force_area(const std::vector<Point2D>& points, Point2D reference) {
  std::vector<Point2D> inside;
  std::vector<double> xs{reference.x};
  std::vector<double> ys{reference.y};
  for (const Point2D& p : points) {
    if (p.x < reference.x && p.y < reference.y) {
      inside.push_back(p);
      xs.push_back(p.x);
      ys.push_back(p.y);
    }
  }
  for (std::vector<double>* values : {&xs, &ys}) {
    std::sort(values->begin(), values->end());
    values->erase(std::unique(values->begin(), values->end()), values->end());
  }
  double area = 0.0;
  for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
    for (std::size_t j = 0; j + 1 < ys.size(); ++j) {
      if (std::any_of(inside.begin(), inside.end(),
                      [&](const Point2D& p) { return p.x <= xs[i] && p.y <= ys[j]; })) {
        area += (xs[i + 1] - xs[i]) * (ys[j + 1] - ys[j]);
      }
    }
  }
  return area;
}

// Coordinates of few values, so that ties, repeats and points beyond the reference are common;
// for Point2D they are halves, and every area is exact.
TEST(DominatedArea, MatchesACountOfTheCoveredCellsOnRandomSets) {
  on_random_sets(53, []<class Point>(const std::vector<Point>& points, std::mt19937& random) {
    const Point reference = random_point<Point>(random);
    EXPECT_EQ(dominated_area(points, reference), brute_force_area(points, reference));
  });
}

TEST(DominatedArea, OfArbitraryDoublesMatchesTheCellGridToRounding) {
  std::mt19937 random(11);
  std::uniform_real_distribution<double> coordinate(-0.2, 1.3);
  std::uniform_int_distribution<int> count(0, 30);
  for (int trial = 0; trial < 500; ++trial) {
    std::vector<Point2D> points(static_cast<std::size_t>(count(random)));
    for (Point2D& p : points) p = {coordinate(random), coordinate(random)};
    const Point2D reference{1.1, 1.1};
    const double expected = brute_force_area(points, reference);
    EXPECT_NEAR(dominated_area(points, reference), expected, 1e-12 * (1 + expected))
        << "trial " << trial;
  }
}

}  // namespace

}  // namespace karvo::front_test
