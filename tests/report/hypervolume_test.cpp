/*
 * Checks the hypervolume of fronts of makespan and tardiness, both minimised, against areas worked
 * out by hand. The dominated area lies between the points and a reference point, and the
 * normalised value divides it by the box from the ideal point to that reference. The remaining
 * tests cover how the default reference, the ideal point and the nondominated front are derived
 * from a set of points.
 */
#include "report/hypervolume.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace karvo {

namespace {

TEST(Hypervolume, DominatedAreaMatchesHandComputedFronts) {
  struct Case {
    const char* what;
    std::vector<FrontPoint> points;
    FrontPoint reference;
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
      {"points beyond the reference", {{2, 6}, {12, 1}, {5, 3}, {1, 11}, {12, 12}}, {10, 10}, 47},
      {"point on the reference's edge", {{2, 6}, {10, 1}, {1, 10}}, {10, 10}, 8 * 4},
      {"negative values", {{-4, -2}}, {0, 0}, 8},
  };
  // The areas are small whole numbers, which a double holds exactly, so plain equality is enough.
  // A point on the reference's edge spans no width or no height: (10, 1) and (1, 10) add nothing
  // to the 8 * 4 of (2, 6).
  for (const Case& c : cases) {
    EXPECT_EQ(dominated_area(c.points, c.reference), c.area) << c.what;
  }
}

TEST(Hypervolume, NormalisesByTheBoxFromIdealToReference) {
  const std::vector<FrontPoint> front{{2, 6}, {5, 3}};
  // Box from (2,3) to (10,10) is 8 x 7.
  EXPECT_DOUBLE_EQ(*normalised_hypervolume(front, {2, 3}, {10, 10}), 47.0 / 56.0);
  // A point at the ideal covers the whole box, and one beyond the reference covers none of it.
  EXPECT_DOUBLE_EQ(*normalised_hypervolume(std::vector<FrontPoint>{{2, 3}}, {2, 3}, {10, 10}), 1.0);
  EXPECT_DOUBLE_EQ(*normalised_hypervolume(std::vector<FrontPoint>{{12, 1}}, {2, 1}, {10, 10}),
                   0.0);
}

TEST(Hypervolume, FlatBoxTakesTheCoveredShareOfItsOpenSide) {
  // Tardiness 0 everywhere and as reference: only the points at tardiness 0 count, (4,0) covers
  // 6 of the 8 makespan units from 2 to 10.
  const std::vector<FrontPoint> flat{{4, 0}, {3, 5}};
  EXPECT_DOUBLE_EQ(*normalised_hypervolume(flat, {2, 0}, {10, 0}), 0.75);
  const std::vector<FrontPoint> mirrored{{0, 4}, {5, 3}};
  EXPECT_DOUBLE_EQ(*normalised_hypervolume(mirrored, {0, 2}, {0, 10}), 0.75);
  const std::vector<FrontPoint> beyond{{10, 0}};
  // This point has the required tardiness 0 but sits at the reference makespan, so it covers no
  // length.
  EXPECT_DOUBLE_EQ(*normalised_hypervolume(beyond, {2, 0}, {10, 0}), 0.0);
  // Flat in both objectives: the box is the ideal point itself.
  EXPECT_DOUBLE_EQ(*normalised_hypervolume(std::vector<FrontPoint>{{2, 0}}, {2, 0}, {2, 0}), 1.0);
  EXPECT_DOUBLE_EQ(*normalised_hypervolume(std::vector<FrontPoint>{{3, 0}}, {2, 0}, {2, 0}), 0.0);
}

TEST(Hypervolume, ReferenceBelowTheIdealGivesNoValue) {
  const std::vector<FrontPoint> front{{5, 5}, {6, 4}};
  // One coordinate is enough: first the makespan 4 is below the ideal 5, then the tardiness 3 is
  // below the ideal 4.
  EXPECT_EQ(normalised_hypervolume(front, {5, 4}, {4, 10}), std::nullopt);
  EXPECT_EQ(normalised_hypervolume(front, {5, 4}, {10, 3}), std::nullopt);
}

TEST(Hypervolume, DefaultReferenceIsElevenTenthsOfTheLargestValuesRoundedUp) {
  struct Case {
    std::vector<FrontPoint> points;
    FrontPoint expected;
  };
  // Each coordinate takes its own largest value, even from different points: (100, 20) and (90,
  // 30) give 110 and 33. For -10, eleven tenths would be -11, ahead of the point itself, so -9 is
  // expected instead.
  const Case cases[] = {
      {{{10, 0}}, {11, 0}},                    // 1.1 * 10 is 11 exactly, not rounded up to 12
      {{{2427, 28}, {2428, 15}}, {2671, 31}},  // 2670.8 and 30.8
      {{{100, 20}, {90, 30}}, {110, 33}},
      {{{-10, 5}}, {-9, 6}},  // a negative largest value still lies below the reference
  };
  for (const Case& c : cases) {
    EXPECT_EQ(default_reference_point(c.points), c.expected)
        << c.points.front().makespan << "," << c.points.front().tardiness;
  }
}

TEST(Hypervolume, NondominatedPointsKeepsEachBestPointOnceByRisingMakespan) {
  const std::vector<FrontPoint> points{{5, 3}, {2, 6}, {5, 3}, {2, 7}, {6, 4}, {4, 6}, {9, 0}};
  // (2, 7) and (4, 6) lose to (2, 6), and (6, 4) loses to (5, 3). The ideal point joins the
  // smallest makespan 2 with the smallest tardiness 0, so it need not be one of the points.
  const std::vector<FrontPoint> expected{{2, 6}, {5, 3}, {9, 0}};
  EXPECT_EQ(nondominated_points(points), expected);
  EXPECT_EQ(ideal_point(points), (FrontPoint{2, 0}));
}

}  // namespace

}  // namespace karvo
