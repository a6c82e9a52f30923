/*
 * Pins the study's statistics to results worked by hand, closed forms and known tails. The early
 * tests feed small samples to the summary, rank-sum, effect-size, Holm and Friedman functions. The
 * mean ranks of the Friedman test go on into the comparison with a control, as its input. The last
 * test draws seeded random samples and holds two routes to A12 against a plain count of pairs.
 */
#include "study/statistics.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace karvo {
namespace {

TEST(Statistics, SummaryUsesTypeSevenQuantilesAndTheSampleDeviation) {
  // Sorted, the sample is 1, 2, 3, 4. Type seven puts the first quartile at position 0.25 * 3 =
  // 0.75 from the start, so 1.75. The squared deviations add up to 5 and are divided by n - 1 = 3.
  const std::vector<double> sample{4, 1, 3, 2};
  const SampleSummary s = summarise(sample);
  EXPECT_DOUBLE_EQ(s.median, 2.5);
  EXPECT_DOUBLE_EQ(s.first_quartile, 1.75);
  EXPECT_DOUBLE_EQ(s.third_quartile, 3.25);
  EXPECT_DOUBLE_EQ(s.mean, 2.5);
  EXPECT_DOUBLE_EQ(s.standard_deviation, std::sqrt(5.0 / 3.0));
  EXPECT_EQ(s.minimum, 1);
  EXPECT_EQ(s.maximum, 4);
  // A single value leaves n - 1 = 0, and the deviation must then be 0, not the NaN of 0 / 0.
  EXPECT_DOUBLE_EQ(summarise(std::vector<double>{7}).standard_deviation, 0.0);
}

TEST(Statistics, ExactRankSumOfSeparatedSamples) {
  // All 35 orders of 3 and 4 values are equally likely; W = 0 is one of them, on each side.
  const RankSumTest test =
      rank_sum_test(std::vector<double>{1, 2, 3}, std::vector<double>{4, 5, 6, 7});
  EXPECT_TRUE(test.exact);
  EXPECT_EQ(test.statistic, 0.0);
  EXPECT_DOUBLE_EQ(test.p_value, 2.0 / 35.0);
  const RankSumTest reversed =
      rank_sum_test(std::vector<double>{4, 5, 6, 7}, std::vector<double>{1, 2, 3});
  // The statistic counts the pairs the first sample wins, here all 4 * 3 = 12, while the two-sided
  // p-value ignores the swap.
  EXPECT_EQ(reversed.statistic, 12.0);
  EXPECT_DOUBLE_EQ(reversed.p_value, 2.0 / 35.0);
  // With every value tied nothing separates the samples, so p is 1.
  EXPECT_EQ(rank_sum_test(std::vector<double>{2, 2}, std::vector<double>{2, 2}).p_value, 1.0);
}

TEST(Statistics, VarghaDelaneyOnKnownCases) {
  struct Case {
    std::vector<double> x, y;
    double a12;
    const char* magnitude;
  };
  // In the fifth case the values of x win 2, 2, 2.5, 3.5 and 4 pairs, ties counting half: 14 of 25
  // is 0.56. Magnitude depends on the distance from 0.5, so 0.0 is as large as 1.0.
  const Case cases[] = {
      {{1, 2}, {1, 2}, 0.5, "negligible"},
      {{3, 4}, {1, 2}, 1.0, "large"},
      {{1, 2}, {3, 4}, 0.0, "large"},
      {{1, 2, 3}, {2}, 0.5, "negligible"},
      {{3, 4, 5, 6, 7}, {1, 2, 5, 6, 8}, 0.56, "small"},
      {{1, 3, 5}, {2, 4, 6}, 1.0 / 3.0, "medium"},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(vargha_delaney_a12(c.x, c.y), c.a12);
    EXPECT_EQ(a12_magnitude(vargha_delaney_a12(c.x, c.y)), c.magnitude);
  }
  EXPECT_EQ(a12_magnitude(0.71), "large");
  EXPECT_EQ(a12_magnitude(0.70), "medium");
  EXPECT_EQ(a12_magnitude(0.64), "medium");
  EXPECT_EQ(a12_magnitude(0.56), "small");
}

TEST(Statistics, HolmStepDownKeepsTheOrder) {
  // The sorted values are multiplied by 3, 2 and 1, giving 0.03, 0.06 and 0.04; the last is raised
  // to 0.06 so that the order holds. Results come back in input order.
  EXPECT_EQ(holm_adjust(std::vector<double>{0.01, 0.04, 0.03}),
            (std::vector<double>{0.03, 0.06, 0.06}));
  EXPECT_EQ(holm_adjust(std::vector<double>{0.5, 0.9}), (std::vector<double>{1.0, 1.0}));
}

TEST(Statistics, ChiSquareTailAndFriedmanOfAConstantOrder) {
  // With two degrees of freedom the tail is exactly exp(-x / 2).
  EXPECT_NEAR(chi_square_upper_tail(3.0, 2), std::exp(-1.5), 1e-14);
  EXPECT_NEAR(chi_square_upper_tail(3.841458820694124, 1), 0.05, 1e-12);
  EXPECT_NEAR(chi_square_upper_tail(40.0, 7), 1.25879038737e-06, 1e-16);  // R's pchisq
  // Three treatments ranked 1, 2, 3 in each of four blocks: rank sums 4, 8, 12 around 8, so
  // chi-squared = 12 (16 + 0 + 16) / (4 * 3 * 4) = 8.
  const std::vector<std::vector<double>> blocks(4, std::vector<double>{1, 2, 3});
  const FriedmanTest test = friedman_test(blocks);
  EXPECT_DOUBLE_EQ(test.statistic, 8.0);
  EXPECT_EQ(test.degrees_of_freedom, 2);
  EXPECT_NEAR(test.p_value, std::exp(-4.0), 1e-14);
  EXPECT_EQ(test.mean_ranks, (std::vector<double>{1, 2, 3}));
  const std::vector<double> p = rank_comparisons_with_control(test.mean_ranks, 0, 4);
  EXPECT_EQ(p[0], 1.0);
  // The mean ranks differ by 2, and their standard error is sqrt(3 * 4 / (6 * 4)).
  EXPECT_NEAR(p[2], 2.0 * normal_cdf(-2.0 / std::sqrt(12.0 / 24.0)), 1e-15);
}

// A12 taken from the ranks is the value of counting every pair, to the last bit: samples of small
// integers (many ties) and of reals, of sizes from 1 to 300, and the rank-sum test's own A12.
TEST(Statistics, VarghaDelaneyFromTheRanksIsThePairCountExactly) {
  std::mt19937 random(27);
  std::uniform_int_distribution<int> small(0, 6);
  std::uniform_real_distribution<double> real(0.0, 1.0);
  std::uniform_int_distribution<int> size(1, 300);
  for (int c = 0; c < 60; ++c) {
    std::vector<double> x(static_cast<std::size_t>(size(random)));
    std::vector<double> y(static_cast<std::size_t>(size(random)));
    for (double& v : x) v = c % 2 == 0 ? small(random) : real(random);
    // The shifts move A12 away from 0.5, so the cases are not all near balance.
    for (double& v : y) v = c % 2 == 0 ? small(random) + (c % 3) : real(random) + 0.1;
    double pairs = 0.0;
    for (const double a : x) {
      for (const double b : y) pairs += a > b ? 1.0 : (a == b ? 0.5 : 0.0);
    }
    // The count is a sum of halves, at most 90000, which a double holds exactly; hence equality
    // and no tolerance below.
    const double counted = pairs / (static_cast<double>(x.size()) * static_cast<double>(y.size()));
    EXPECT_EQ(vargha_delaney_a12(x, y), counted) << "case " << c;
    EXPECT_EQ(rank_sum_test(x, y).a12, counted) << "case " << c;
  }
}

}  // namespace
}  // namespace karvo
