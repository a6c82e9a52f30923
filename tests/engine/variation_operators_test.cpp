#include "engine/variation_operators.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "core/process_state.hpp"
#include "core/settings.hpp"
#include "random/integer_source.hpp"
#include "random/random_state.hpp"
#include "tests/engine/engine_test_support.hpp"
#include "tests/support/sequences.hpp"

namespace karvo {

namespace {

using engine_test::state_before_indices;
using engine_test::steps_between;

class VariationOperators : public ::testing::Test {
 protected:
  void SetUp() override { reset_process_state(); }

  // Crosses (0 1 2 3 4 5) with (5 4 3 2 1 0) after forcing the next draws of the 15-bit source.
  std::vector<int> cross_six(const std::vector<int>& draws) {
    settings.job_count = 6;
    Individual a;
    Individual b;
    set_sequence(a, {0, 1, 2, 3, 4, 5});
    set_sequence(b, {5, 4, 3, 2, 1, 0});
    const std::uint32_t start = state_before_indices(6, draws);
    random_state.rand15_state = start;
    Individual child;
    crossover(a, b, child);
    draws_used = steps_between(start, random_state.rand15_state);
    return sequence_of(child, 6);
  }

  // A random permutation of job_count jobs from the program's own operator.
  static void random_permutation(Individual& x) { randomize_sequence(x); }

  long draws_used = 0;
};

TEST_F(VariationOperators, CrossoverKeepsTheOuterPartsAndTakesTheMiddleInTheSecondParentsOrder) {
  struct Case {
    std::vector<int> draws;
    std::vector<int> child;
  };
  const Case cases[] = {
      {{1, 3}, {0, 1, 3, 2, 4, 5}},  // p = 1, q = 3
      {{4, 0}, {0, 4, 3, 2, 1, 5}},  // p = 0: only the first job stays at the front
      {{2, 5}, {0, 1, 2, 5, 4, 3}},  // q = n - 1: no tail from the first parent
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cross_six(c.draws), c.child) << "draws " << c.draws[0] << ", " << c.draws[1];
    EXPECT_EQ(draws_used, 2);
  }
}

TEST_F(VariationOperators, EqualCutPointsAreDrawnAgainAsAPair) {
  // (2, 2) is rejected, then (1, 3) is used: two attempts, four draws.
  EXPECT_EQ(cross_six({2, 2, 1, 3}), (std::vector<int>{0, 1, 3, 2, 4, 5}));
  EXPECT_EQ(draws_used, 4);
  // The pair is redrawn whole: after (2, 2) come (4, 0). Keeping the first point and redrawing
  // only the second would cut at (2, 4) after three draws instead.
  EXPECT_EQ(cross_six({2, 2, 4, 0}), (std::vector<int>{0, 4, 3, 2, 1, 5}));
  EXPECT_EQ(draws_used, 4);
}

TEST_F(VariationOperators, CrossoverOfTwoJobsAlwaysGivesTheFirstParent) {
  settings.job_count = 2;
  Individual a;
  Individual b;
  set_sequence(a, {1, 0});
  set_sequence(b, {0, 1});
  for (int trial = 0; trial < 200; ++trial) {
    Individual child;
    crossover(a, b, child);
    ASSERT_EQ(sequence_of(child, 2), (std::vector<int>{1, 0})) << "trial " << trial;
    crossover(b, a, child);
    ASSERT_EQ(sequence_of(child, 2), (std::vector<int>{0, 1})) << "trial " << trial;
  }
}

TEST_F(VariationOperators, CrossingASequenceWithItselfReturnsIt) {
  settings.job_count = 20;
  for (int trial = 0; trial < 200; ++trial) {
    Individual x;
    random_permutation(x);
    Individual twin;
    twin = x;
    Individual child;
    crossover(x, x, child);
    ASSERT_EQ(sequence_of(child, 20), sequence_of(x, 20)) << "trial " << trial;
    crossover(x, twin, child);
    ASSERT_EQ(sequence_of(child, 20), sequence_of(x, 20)) << "trial " << trial;
  }
}

TEST_F(VariationOperators, CrossoverChildIsAlwaysAPermutation) {
  for (const int n : {3, 5, 20, 80, 1000}) {
    settings.job_count = n;
    for (int trial = 0; trial < 300; ++trial) {
      Individual a;
      Individual b;
      random_permutation(a);
      random_permutation(b);
      Individual child;
      crossover(a, b, child);
      ASSERT_TRUE(is_permutation_of_jobs(child, n)) << "n " << n << ", trial " << trial;
    }
  }
}

TEST_F(VariationOperators, CrossoverChildStartsClearedAndIsNotEvaluated) {
  settings.job_count = 6;
  Individual a;
  set_sequence(a, {0, 1, 2, 3, 4, 5});
  a.objectives = {10, 20};
  Individual child;
  child.objectives = {7, 8};
  crossover(a, a, child);
  EXPECT_EQ(child.objectives[0], 0);
  EXPECT_EQ(child.objectives[1], 0);
}

TEST_F(VariationOperators, CrossoverDrawsTwicePerAttemptAtDistinctCutPoints) {
  for (const int n : {3, 20}) {
    settings.job_count = n;
    for (int trial = 0; trial < 200; ++trial) {
      Individual a;
      Individual b;
      random_permutation(a);
      random_permutation(b);
      // Count the attempts the draws ahead need, from the independent model of the source.
      const std::uint32_t start = random_state.rand15_state;
      std::uint32_t s = start;
      long attempts = 0;
      int c1 = 0;
      int c2 = 0;
      do {
        s = engine_test::lcg_step(s);
        c1 = engine_test::index_of(engine_test::lcg_output(s), n);
        s = engine_test::lcg_step(s);
        c2 = engine_test::index_of(engine_test::lcg_output(s), n);
        ++attempts;
      } while (c1 == c2);
      Individual child;
      crossover(a, b, child);
      ASSERT_EQ(steps_between(start, random_state.rand15_state), 2 * attempts)
          << "n " << n << ", trial " << trial;
    }
  }
}

TEST_F(VariationOperators, RandomizeSequenceDrawsOncePerJob) {
  for (const int n : {1, 2, 20, 80}) {
    settings.job_count = n;
    const std::uint32_t start = random_state.rand15_state;
    Individual x;
    randomize_sequence(x);
    EXPECT_EQ(steps_between(start, random_state.rand15_state), n) << "n " << n;
    EXPECT_TRUE(is_permutation_of_jobs(x, n)) << "n " << n;
  }
}

TEST_F(VariationOperators, RandomizeSequenceLetsEveryPositionDrawFromAllPositions) {
  // From state 1 the source gives 41, 18467, 6334, 26500, 19169, so draw_index(5) gives
  // trunc(41*5/32768) = 0, trunc(92335/32768) = 2, trunc(31670/32768) = 0,
  // trunc(132500/32768) = 4, trunc(95845/32768) = 2. Exchanging position i with each:
  //   (0 1 2 3 4) -i=0,r=0-> (0 1 2 3 4) -i=1,r=2-> (0 2 1 3 4) -i=2,r=0-> (1 2 0 3 4)
  //   -i=3,r=4-> (1 2 0 4 3) -i=4,r=2-> (1 2 3 4 0).
  // A Fisher-Yates shuffle on the same values (r = i + trunc(v * (5 - i) / 32768)) would
  // exchange 1 with 3 and 3 with 4 and give (0 3 2 4 1).
  settings.job_count = 5;
  Individual x;
  x.objectives = {11, 12};
  randomize_sequence(x);
  EXPECT_EQ(sequence_of(x, 5), (std::vector<int>{1, 2, 3, 4, 0}));
  EXPECT_EQ(x.objectives[0], 11);
  EXPECT_EQ(x.objectives[1], 12);
}

TEST_F(VariationOperators, SwapMutationExchangesTheTwoDrawnPositions) {
  settings.job_count = 6;
  const std::uint32_t start = state_before_indices(6, {1, 4});
  random_state.rand15_state = start;
  Individual x;
  set_sequence(x, {0, 1, 2, 3, 4, 5});
  x.objectives = {30, 40};
  swap_mutation(x);
  EXPECT_EQ(sequence_of(x, 6), (std::vector<int>{0, 4, 2, 3, 1, 5}));
  EXPECT_EQ(x.objectives[0], 30);
  EXPECT_EQ(x.objectives[1], 40);
  EXPECT_EQ(steps_between(start, random_state.rand15_state), 2);
}

TEST_F(VariationOperators, SwapMutationOfAPositionWithItselfChangesNothingAndDrawsNoMore) {
  settings.job_count = 6;
  const std::uint32_t start = state_before_indices(6, {3, 3});
  random_state.rand15_state = start;
  Individual x;
  set_sequence(x, {5, 3, 1, 0, 2, 4});
  swap_mutation(x);
  EXPECT_EQ(sequence_of(x, 6), (std::vector<int>{5, 3, 1, 0, 2, 4}));
  EXPECT_EQ(steps_between(start, random_state.rand15_state), 2);
}

}  // namespace

}  // namespace karvo
