#include "study/quality_indicators.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace karvo {
namespace {

const std::vector<Point2D> staircase{{1, 3}, {2, 2}, {3, 1}};

TEST(QualityIndicators, HypervolumeIgnoresDominatedDuplicateAndOutsidePoints) {
  EXPECT_DOUBLE_EQ(hypervolume(staircase, {4, 4}), 1.0 * 1 + 1.0 * 2 + 1.0 * 3);
  const std::vector<Point2D> noisy{{3, 1}, {3, 3}, {1, 3}, {2, 2}, {2, 2}, {5, 0}, {0, 4}};
  EXPECT_DOUBLE_EQ(hypervolume(noisy, {4, 4}), 6.0);
  EXPECT_DOUBLE_EQ(hypervolume(staircase, {1, 1}), 0.0);
  EXPECT_DOUBLE_EQ(hypervolume({}, {4, 4}), 0.0);
}

TEST(QualityIndicators, IgdPlusAndEpsilonOnHandComputedSets) {
  struct Case {
    std::vector<Point2D> front;
    std::vector<Point2D> reference;
    double igd_plus;
    double epsilon;
  };
  const Case cases[] = {
      // d+ per reference point: 1, sqrt(2), 2; epsilon from the last reference point.
      {staircase, {{0, 3}, {1, 1}, {3, -1}}, (1 + std::sqrt(2.0) + 2) / 3, 2.0},
      {staircase, staircase, 0.0, 0.0},
      // A reference set in no order, one of its points dominated by another.
      {staircase, {{1, 1}, {0, 3}, {2, 2}}, (std::sqrt(2.0) + 1) / 3, 1.0},
      // A front better than the reference set: no distance, negative epsilon.
      {{{-1, -1}}, {{0, 0}, {1, -0.5}}, 0.0, -0.5},
      // Only one objective worse: the distance is along that objective.
      {{{0, 5}}, {{0, 2}, {1, 1}}, (3 + 4) / 2.0, 4.0},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(igd_plus(c.front, c.reference), c.igd_plus);
    EXPECT_DOUBLE_EQ(additive_epsilon(c.front, c.reference), c.epsilon);
  }
  EXPECT_TRUE(std::isinf(igd_plus({}, staircase)));
  EXPECT_TRUE(std::isinf(additive_epsilon({}, staircase)));
}

TEST(QualityIndicators, NormalisesByIdealAndNadirAndShiftsAFlatObjective) {
  const std::vector<FrontPoint> reference{{100, 10}, {200, 0}, {150, 5}};
  const NormalisationBounds bounds = bounds_of(reference);
  EXPECT_EQ(bounds.ideal, (Point2D{100, 0}));
  EXPECT_EQ(bounds.nadir, (Point2D{200, 10}));
  const std::vector<FrontPoint> points{{150, 5}, {210, 11}};
  EXPECT_EQ(normalise(points, bounds), (std::vector<Point2D>{{0.5, 0.5}, {1.1, 1.1}}));
  const NormalisationBounds flat = bounds_of(std::vector<FrontPoint>{{100, 0}, {120, 0}});
  EXPECT_EQ(normalise(std::vector<FrontPoint>{{110, 3}}, flat), (std::vector<Point2D>{{0.5, 3.0}}));
}

}  // namespace
}  // namespace karvo
