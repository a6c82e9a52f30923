#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace karvo {

// Location and spread of a sample. Quantiles interpolate between order statistics as R's
// default (type 7) and pandas' do; the standard deviation divides by n - 1 (0 for one value).
struct SampleSummary {
  std::size_t count = 0;
  double median = 0.0;
  double first_quartile = 0.0;
  double third_quartile = 0.0;
  double mean = 0.0;
  double standard_deviation = 0.0;
  double minimum = 0.0;
  double maximum = 0.0;

  double interquartile_range() const { return third_quartile - first_quartile; }
};

// The summary of a non-empty sample.
SampleSummary summarise(std::span<const double> sample);

// The q-quantile (0 <= q <= 1) of a sorted non-empty sample, R's type 7.
double quantile_of_sorted(std::span<const double> sorted, double q);

// The ranks of `values`, ties given their mean rank, 1-based.
std::vector<double> average_ranks(std::span<const double> values);

struct RankSumTest {
  double statistic = 0.0;  // W: the rank sum of x minus nx (nx + 1) / 2, as R reports it
  double p_value = 1.0;    // two-sided
  bool exact = false;
  double a12 = 0.5;  // Vargha and Delaney's A12 of x against y: W / (nx ny)
};

// The two-sided Wilcoxon rank-sum (Mann-Whitney) test of x against y, both non-empty, as R's
// wilcox.test does by default: the exact distribution when both samples hold fewer than 50 values
// and there are no ties, otherwise the normal approximation with the tie correction of the
// variance and a continuity correction. Samples whose values are all equal give p = 1.
RankSumTest rank_sum_test(std::span<const double> x, std::span<const double> y);

// Holm's step-down adjustment of the p-values, as R's p.adjust(method = "holm").
std::vector<double> holm_adjust(std::span<const double> p_values);

// Vargha and Delaney's A12: the probability that a value of x exceeds one of y, ties counting
// one half. It is the rank-sum statistic W over nx ny, taken from the ranks of both samples
// (n log n, not the n^2 pairs): each pair's share is a half or a whole, so W is exact, and so
// the value is that of counting the pairs.
double vargha_delaney_a12(std::span<const double> x, std::span<const double> y);

// "negligible", "small", "medium" or "large" by the distance of A12 from one half (thresholds
// 0.56, 0.64, 0.71 of max(A, 1 - A)).
std::string_view a12_magnitude(double a12);

struct FriedmanTest {
  double statistic = 0.0;  // with the tie correction, as R's friedman.test
  int degrees_of_freedom = 0;
  double p_value = 1.0;
  std::vector<double> mean_ranks;  // per treatment; rank 1 is the best
};

// Friedman's test of `blocks` (each holding one value per treatment, the same count in every
// block; at least one block and two treatments). Values are ranked within each block with the
// smallest first, so pass negated values for an indicator to maximise.
FriedmanTest friedman_test(std::span<const std::vector<double>> blocks);

// The two-sided p-values of comparing each treatment's mean rank with that of `control`:
// z = (R_i - R_c) / sqrt(k (k + 1) / (6 N)) for k treatments and N blocks, unadjusted; the
// control's own entry is 1.
std::vector<double> rank_comparisons_with_control(std::span<const double> mean_ranks,
                                                  std::size_t control, std::size_t block_count);

// The upper tail of the chi-square distribution with `degrees_of_freedom`.
double chi_square_upper_tail(double statistic, int degrees_of_freedom);

// The standard normal distribution function.
double normal_cdf(double z);

}  // namespace karvo
