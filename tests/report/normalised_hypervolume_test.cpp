#include "report/normalised_hypervolume.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace karvo {

namespace {

TEST(NormalisedHypervolume, NormalisesByTheBoxFromIdealToReference) {
  const std::vector<FrontPoint> front{{2, 6}, {5, 3}};
  // Box from (2,3) to (10,10) is 8 x 7.
  EXPECT_DOUBLE_EQ(*normalised_hypervolume(front, {2, 3}, {10, 10}), 47.0 / 56.0);
  EXPECT_DOUBLE_EQ(*normalised_hypervolume(std::vector<FrontPoint>{{2, 3}}, {2, 3}, {10, 10}), 1.0);
  EXPECT_DOUBLE_EQ(*normalised_hypervolume(std::vector<FrontPoint>{{12, 1}}, {2, 1}, {10, 10}),
                   0.0);
}

TEST(NormalisedHypervolume, FlatBoxTakesTheCoveredShareOfItsOpenSide) {
  // Tardiness 0 everywhere and as reference: only the points at tardiness 0 count, (4,0) covers
  // 6 of the 8 makespan units from 2 to 10.
  const std::vector<FrontPoint> flat{{4, 0}, {3, 5}};
  EXPECT_DOUBLE_EQ(*normalised_hypervolume(flat, {2, 0}, {10, 0}), 0.75);
  const std::vector<FrontPoint> mirrored{{0, 4}, {5, 3}};
  EXPECT_DOUBLE_EQ(*normalised_hypervolume(mirrored, {0, 2}, {0, 10}), 0.75);
  const std::vector<FrontPoint> beyond{{10, 0}};
  EXPECT_DOUBLE_EQ(*normalised_hypervolume(beyond, {2, 0}, {10, 0}), 0.0);
  // Flat in both objectives: the box is the ideal point itself.
  EXPECT_DOUBLE_EQ(*normalised_hypervolume(std::vector<FrontPoint>{{2, 0}}, {2, 0}, {2, 0}), 1.0);
  EXPECT_DOUBLE_EQ(*normalised_hypervolume(std::vector<FrontPoint>{{3, 0}}, {2, 0}, {2, 0}), 0.0);
}

TEST(NormalisedHypervolume, ReferenceBelowTheIdealGivesNoValue) {
  const std::vector<FrontPoint> front{{5, 5}, {6, 4}};
  EXPECT_EQ(normalised_hypervolume(front, {5, 4}, {4, 10}), std::nullopt);
  EXPECT_EQ(normalised_hypervolume(front, {5, 4}, {10, 3}), std::nullopt);
}

TEST(NormalisedHypervolume, DefaultReferenceIsElevenTenthsOfTheLargestValuesRoundedUp) {
  struct Case {
    std::vector<FrontPoint> points;
    FrontPoint expected;
  };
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

}  // namespace

}  // namespace karvo
