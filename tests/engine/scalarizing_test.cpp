/*
 * Checks how objectives, a weight vector and a scale become one number, and how the reference
 * point those numbers are measured from moves. The scalarizing functions take the point and the
 * objective count from process-wide state, not as arguments, so the fixtures reset that state
 * before each test and a test sets what it needs before it calls. The scale in turn comes from the
 * archive's largest values and the same point. Expected values are worked by hand and compared
 * exactly.
 */
#include "engine/scalarizing.hpp"

#include <gtest/gtest.h>

#include <array>

#include "archive/nondominated_archive.hpp"
#include "core/legacy_plans.hpp"
#include "core/process_state.hpp"
#include "core/settings.hpp"
#include "engine/reference_point.hpp"

namespace karvo {

namespace {

// Starts each test from the program-start settings, so an objective count raised by one test does
// not reach the next.
class Scalarizing : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_process_state();
    settings.job_count = 4;
  }

  static void set_reference_point(int z0, int z1) { reference_point.components = {z0, z1, 0, 0}; }
};

TEST_F(Scalarizing, WeightedSumAndTchebycheffOfTheWorkedExample) {
  set_reference_point(800, 40);
  const Objectives f{900, 45};
  const WeightVector w{0.25, 0.75};
  // Dividing by the scale comes before weighting: a gap of 100 over 200 and a gap of 5 over 10
  // both count 0.5.
  const Scale s{200, 10};
  // ((900 - 800) / 200) * 0.25 + ((45 - 40) / 10) * 0.75 = 0.125 + 0.375
  EXPECT_EQ(weighted_sum(f, w, s), 0.5);
  // max(0.125, 0.375)
  EXPECT_EQ(weighted_tchebycheff(f, w, s), 0.375);
}

TEST_F(Scalarizing, AtTheReferencePointBothWeightedFunctionsGiveZero) {
  set_reference_point(800, 40);
  const Objectives f{800, 40};
  const WeightVector w{0.25, 0.75};
  const Scale s{200, 10};
  EXPECT_EQ(weighted_sum(f, w, s), 0.0);
  EXPECT_EQ(weighted_tchebycheff(f, w, s), 0.0);
}

// A running maximum that started at 0 would return 0 here, so it has to start from a value below
// every possible term.
TEST_F(Scalarizing, TchebycheffKeepsTheSignOfTheDifference) {
  set_reference_point(800, 40);
  // Both objectives below the point: the largest of -0.5 * 0.5 and -1.0 * 0.5, no absolute value.
  EXPECT_EQ(weighted_tchebycheff({700, 30}, {0.5, 0.5}, {200, 10}), -0.25);
}

TEST_F(Scalarizing, BoundaryIntersectionOfTheWorkedExamples) {
  set_reference_point(0, 0);
  // Along (1, 0) the point lies 3 beyond the reference point and 4 off the line: -3 + 4 / 2 = -1.
  // Along (0.6, 0.8) it lies on the line at distance 5, so no penalty is added.
  EXPECT_EQ(boundary_intersection({3, 4}, {1, 0}), -1.0);
  EXPECT_EQ(boundary_intersection({3, 4}, {0.6, 0.8}), -5.0);
}

TEST_F(Scalarizing, BoundaryIntersectionPenalisesTheDistanceByOneOverTheObjectiveCount) {
  set_reference_point(0, 0);
  // d1 = -3 along (1, 0); the distance from that line is 4 and counts 4 / m.
  settings.preset.objective_count = 2;
  const double two = boundary_intersection({3, 4}, {1, 0});
  // The added components are all zero, so only the divisor of the penalty changes and the result
  // goes from -1 to -2.
  settings.preset.objective_count = 4;
  reference_point.components = {0, 0, 0, 0};
  const double four = boundary_intersection({3, 4, 0, 0}, {1, 0, 0, 0});
  EXPECT_EQ(two, -3.0 + 4.0 / 2);
  EXPECT_EQ(four, -3.0 + 4.0 / 4);
}

TEST_F(Scalarizing, ScalarizeDispatchesOnTheType) {
  set_reference_point(800, 40);
  const Objectives f{900, 45};
  const WeightVector w{0.25, 0.75};
  // Not const, because scalarize takes the scale by reference and may write to it.
  Scale s{200, 10};
  EXPECT_EQ(scalarize(f, w, ScalarizingType{2}, s), weighted_sum(f, w, s));
  EXPECT_EQ(scalarize(f, w, ScalarizingType{3}, s), weighted_tchebycheff(f, w, s));
  EXPECT_EQ(scalarize(f, w, ScalarizingType{1}, s), boundary_intersection(f, w));
  // Numbers just outside 1 to 3 give 0.0 without an error. The second, distant objective vector
  // rules out a zero that came from the arithmetic.
  for (const int other : {0, 4, -1}) {
    EXPECT_EQ(scalarize(f, w, ScalarizingType{other}, s), 0.0) << "type " << other;
    EXPECT_EQ(scalarize({123456, 7}, w, ScalarizingType{other}, s), 0.0) << "type " << other;
  }
}

TEST_F(Scalarizing, AZeroScaleComponentBecomesOneInTheCallersVector) {
  set_reference_point(800, 40);
  // A component is zero when the largest archived value equals the reference point's, and dividing
  // by it would give no finite number.
  Scale s{0.0, 10};
  // (100 / 1.0) * 0.25 + (5 / 10) * 0.75
  EXPECT_EQ(scalarize({900, 45}, {0.25, 0.75}, ScalarizingType{2}, s), 25.375);
  EXPECT_EQ(s[0], 1.0);
  EXPECT_EQ(s[1], 10.0);
  // Replaced whatever the type, even one that gives 0.0.
  Scale t{10, 0.0};
  scalarize({900, 45}, {0.25, 0.75}, ScalarizingType{4}, t);
  EXPECT_EQ(t[1], 1.0);
}

// With two objectives 1 * 5 + 2 * 6 = 17; with four, 3 * 7 + 4 * 8 = 53 is added.
TEST_F(Scalarizing, DotProductRunsOverTheUsedComponents) {
  EXPECT_EQ(dot_product({1, 2, 3, 4}, {5, 6, 7, 8}), 17.0);
  settings.preset.objective_count = 4;
  EXPECT_EQ(dot_product({1, 2, 3, 4}, {5, 6, 7, 8}), 70.0);
}

TEST_F(Scalarizing, ScaleSpansFromTheReferencePointToTheLargestArchivedValue) {
  set_reference_point(800, 40);
  NondominatedArchive archive;
  Individual a;
  a.objectives = {1000, 20};
  Individual b;
  b.objectives = {900, 50};
  update_archive(a, archive);
  update_archive(b, archive);
  // Neither member dominates the other, and each supplies one maximum: 1000 - 800 = 200 and 50 -
  // 40 = 10. Had b been dropped, the second span would be 20 - 40 = -20.
  ASSERT_EQ(archive.count, 2);
  const Scale s = compute_scale(archive);
  EXPECT_EQ(s[0], 200.0);
  EXPECT_EQ(s[1], 10.0);
}

// The largest value starts from 0, so with no members each span is 0 minus the reference
// component.
TEST_F(Scalarizing, AnEmptyArchiveGivesTheNegatedReferencePoint) {
  set_reference_point(800, 40);
  NondominatedArchive archive;
  const Scale s = compute_scale(archive);
  EXPECT_EQ(s[0], -800.0);
  EXPECT_EQ(s[1], -40.0);
}

class ReferencePointRules : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_process_state();
    settings.job_count = 4;
    // A fresh process holds the point at 0, which no positive objective can beat. The reset raises
    // it so that the first offer counts as an improvement.
    reset_reference_point();
  }

  static void offer(int makespan, int tardiness) {
    Individual x;
    x.objectives = {makespan, tardiness};
    update_reference_point(x);
  }
  static std::array<int, 2> point() {
    return {reference_point.components[0], reference_point.components[1]};
  }
};

TEST_F(ReferencePointRules, ResetSetsTheUsedComponents) {
  EXPECT_EQ(point(), (std::array<int, 2>{327670, 327670}));
}

TEST_F(ReferencePointRules, ImprovementRuleMovesOnlyBeatenComponents) {
  ASSERT_EQ(settings.preset.reference_point_rule, ReferencePointRule::improvement);
  offer(1000, 50);
  EXPECT_EQ(point(), (std::array<int, 2>{800, 40}));
  // A beaten component becomes 0.8 times the offered value. 900 and 45 improve on the first offer
  // but not on the point at 800 and 40, so nothing moves.
  offer(900, 45);
  EXPECT_EQ(point(), (std::array<int, 2>{800, 40}));
  offer(700, 30);
  EXPECT_EQ(point(), (std::array<int, 2>{560, 24}));
  // The equal tardiness is not beaten (strict), and 559 * 0.8 = 447.2 truncates.
  offer(559, 24);
  EXPECT_EQ(point(), (std::array<int, 2>{447, 24}));
}

TEST_F(ReferencePointRules, DecayRuleShrinksEveryComponentAtEveryCall) {
  settings.preset = timed_preset();
  ASSERT_EQ(settings.preset.reference_point_rule, ReferencePointRule::decay);
  offer(1000, 50);
  EXPECT_EQ(point(), (std::array<int, 2>{800, 40}));
  // The point shrinks from its own value, 800 * 0.8 = 640, although 900 does not beat it.
  offer(900, 45);
  EXPECT_EQ(point(), (std::array<int, 2>{640, 32}));
}

TEST_F(ReferencePointRules, DecayRuleReachesZeroAtTheTwentySeventhCallAndStays) {
  settings.preset = timed_preset();
  // 800, 640, 512, 409, 327, ... 2, 1, 0 for the makespan: the 27th call gives 0.
  for (int call = 1; call <= 26; ++call) offer(1000, 50);
  // The tardiness has been at 0 since the 14th call, so it is the makespan that tells call 26 from
  // call 27.
  EXPECT_NE(point(), (std::array<int, 2>{0, 0}));
  EXPECT_EQ(point()[0], 1);
  // 1 * 0.8 truncates to 0, and from there neither the factor nor a positive offer can move it.
  offer(1000, 50);
  EXPECT_EQ(point(), (std::array<int, 2>{0, 0}));
  for (int call = 28; call <= 40; ++call) {
    offer(1000, 50);
    ASSERT_EQ(point(), (std::array<int, 2>{0, 0})) << "call " << call;
  }
}

}  // namespace

}  // namespace karvo
