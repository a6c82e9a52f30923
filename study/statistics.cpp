#include "study/statistics.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

#include "core/process_state.hpp"

namespace karvo {

namespace {

// A strict weak order on all doubles: NaN after every number, so that no sort meets an order it
// cannot handle whatever a sample holds.
bool before(double a, double b) {
  // With a NaN in `a` the plain comparison is already false, so only a NaN in `b` needs its own
  // case.
  return std::isnan(b) ? !std::isnan(a) : a < b;
}

}  // namespace

double quantile_of_sorted(std::span<const double> sorted, double q) {
  // Interpolates between the two neighbours of a fractional index. For 1, 2, 3, 4 and q = 0.25 the
  // position is 0.75 and the result 1.75. The sample must not be empty, as size() - 1 would wrap
  // around, and q must lie from 0 to 1.
  const double position = q * static_cast<double>(sorted.size() - 1);
  const auto below = static_cast<std::size_t>(std::floor(position));
  // At q = 1 `below` is already the last index, so the one above is held there.
  const std::size_t above = std::min(below + 1, sorted.size() - 1);
  const double fraction = position - static_cast<double>(below);
  return sorted[below] + fraction * (sorted[above] - sorted[below]);
}

SampleSummary summarise(std::span<const double> sample) {
  std::vector<double> sorted(sample.begin(), sample.end());
  std::sort(sorted.begin(), sorted.end(), before);
  SampleSummary summary;
  summary.count = sorted.size();
  summary.median = quantile_of_sorted(sorted, 0.5);
  summary.first_quartile = quantile_of_sorted(sorted, 0.25);
  summary.third_quartile = quantile_of_sorted(sorted, 0.75);
  summary.minimum = sorted.front();
  summary.maximum = sorted.back();
  const double n = static_cast<double>(sorted.size());
  summary.mean = std::accumulate(sorted.begin(), sorted.end(), 0.0) / n;
  // The sample formula divides by n - 1, so a single value leaves the deviation as SampleSummary
  // initialises it.
  if (sorted.size() > 1) {
    double squares = 0.0;
    for (const double value : sorted) squares += (value - summary.mean) * (value - summary.mean);
    summary.standard_deviation = std::sqrt(squares / (n - 1.0));
  }
  return summary;
}

// Ranks count from 1, and equal values share the mean of the ranks they cover: 10, 20, 20, 30 get
// 1, 2.5, 2.5, 4. The result is in the order of the input, not the sorted one.
std::vector<double> average_ranks(std::span<const double> values) {
  std::vector<std::size_t> order(values.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return before(values[a], values[b]); });
  std::vector<double> ranks(values.size());
  for (std::size_t i = 0; i < order.size();) {
    // Starting at i, not after it, makes a NaN, unequal even to itself, a group of one, and the
    // loop moves on.
    std::size_t j = i;
    while (j + 1 < order.size() && values[order[j + 1]] == values[order[i]]) ++j;
    const double rank = (static_cast<double>(i) + static_cast<double>(j)) / 2.0 + 1.0;
    for (std::size_t t = i; t <= j; ++t) ranks[order[t]] = rank;
    i = j + 1;
  }
  return ranks;
}

// erfc keeps small lower tails accurate, where subtracting from 1 would round them away; callers
// therefore pass the negative side for an upper tail.
double normal_cdf(double z) {
  return 0.5 * std::erfc(-z / std::sqrt(2.0));
}

namespace {

// The exact distributions of the rank-sum statistic worked out so far, by the two sample sizes.
struct ExactDistributions {
  std::map<std::pair<std::size_t, std::size_t>, std::vector<double>> by_sizes;
};

// P(U = u) for u from 0 to m n, U the number of pairs in which a value of x (m values) exceeds
// one of y (n values), all orders equally likely. The largest value is either a y or an x above
// all n values of y: f(m, n, u) = f(m, n - 1, u) + f(m - 1, n, u - n).
std::vector<double> mann_whitney_distribution(std::size_t m, std::size_t n) {
  // counts[i][u] = f(i, columns, u), starting with no y value: one order, u = 0.
  std::vector<std::vector<double>> counts(m + 1, std::vector<double>(1, 1.0));
  // Each round adds one value of y. With m = 1 the counts grow from {1} to {1, 1} and {1, 1, 1},
  // so n = 2 gives each u a probability of 1/3.
  for (std::size_t columns = 1; columns <= n; ++columns) {
    std::vector<std::vector<double>> next(m + 1);
    next[0].assign(1, 1.0);
    // i must rise, since next[i] reads next[i - 1] of the same round.
    for (std::size_t i = 1; i <= m; ++i) {
      next[i].assign(i * columns + 1, 0.0);
      for (std::size_t u = 0; u < next[i].size(); ++u) {
        if (u < counts[i].size()) next[i][u] += counts[i][u];  // largest value is a y
        // The first test keeps the unsigned subtraction from wrapping.
        if (u >= columns && u - columns < next[i - 1].size()) {
          next[i][u] += next[i - 1][u - columns];  // largest value is an x, above all y
        }
      }
    }
    counts = std::move(next);
  }
  std::vector<double> probabilities = counts[m];
  // The total is the number of orders, about 2.5e28 for 49 against 49: too large for a 64-bit
  // integer, but well within a double.
  const double total = std::accumulate(probabilities.begin(), probabilities.end(), 0.0);
  for (double& value : probabilities) value /= total;
  return probabilities;
}

std::vector<double> joined(std::span<const double> x, std::span<const double> y) {
  std::vector<double> both(x.begin(), x.end());
  both.insert(both.end(), y.begin(), y.end());
  return both;
}

// W: the rank sum of the first `nx` values of `both` among all, minus nx (nx + 1) / 2; the pairs
// in which a value of x exceeds one of y, ties counting one half. Ranks and their sums are
// multiples of one half, exact in a double for any sample the report takes.
double rank_sum_statistic(std::span<const double> both, std::size_t nx) {
  const std::vector<double> ranks = average_ranks(both);
  double rank_sum = 0.0;
  for (std::size_t i = 0; i < nx; ++i) rank_sum += ranks[i];
  const double n = static_cast<double>(nx);
  return rank_sum - n * (n + 1.0) / 2.0;
}

}  // namespace

RankSumTest rank_sum_test(std::span<const double> x, std::span<const double> y) {
  const std::vector<double> both = joined(x, y);
  const double nx = static_cast<double>(x.size());
  const double ny = static_cast<double>(y.size());
  RankSumTest test;
  test.statistic = rank_sum_statistic(both, x.size());
  test.a12 = test.statistic / (nx * ny);

  std::vector<double> sorted = both;
  std::sort(sorted.begin(), sorted.end(), before);
  double tie_term = 0.0;
  bool ties = false;
  for (std::size_t i = 0; i < sorted.size();) {
    std::size_t j = i + 1;  // a value not equal to itself (NaN) still moves the loop on
    while (j < sorted.size() && sorted[j] == sorted[i]) ++j;
    const double t = static_cast<double>(j - i);
    if (t > 1) ties = true;
    tie_term += t * t * t - t;
    i = j;
  }
  if (x.size() < 50 && y.size() < 50 && !ties) {
    test.exact = true;
    // A study compares many pairs of the same sizes; each distribution is worked out once.
    static ProcessWide<ExactDistributions> distributions;
    auto [known, added] = distributions.by_sizes.try_emplace({x.size(), y.size()});
    if (added) known->second = mann_whitney_distribution(x.size(), y.size());
    const std::vector<double>& probability = known->second;
    const auto w = static_cast<std::size_t>(test.statistic);
    // The tail on the statistic's side of the centre, the statistic included.
    const bool upper = test.statistic > nx * ny / 2.0;
    const auto tail_begin = probability.begin() + static_cast<std::ptrdiff_t>(upper ? w : 0);
    const auto tail_end =
        upper ? probability.end() : probability.begin() + static_cast<std::ptrdiff_t>(w + 1);
    const double p = std::accumulate(tail_begin, tail_end, 0.0);
    test.p_value = std::min(2.0 * p, 1.0);
    return test;
  }
  const double n = nx + ny;
  const double variance = nx * ny / 12.0 * ((n + 1.0) - tie_term / (n * (n - 1.0)));
  if (variance <= 0.0) return test;
  double z = test.statistic - nx * ny / 2.0;
  const double correction = z > 0 ? 0.5 : (z < 0 ? -0.5 : 0.0);
  z = (z - correction) / std::sqrt(variance);
  test.p_value = std::min(1.0, 2.0 * std::min(normal_cdf(z), normal_cdf(-z)));
  return test;
}

std::vector<double> holm_adjust(std::span<const double> p_values) {
  const std::size_t m = p_values.size();
  std::vector<std::size_t> order(m);
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return before(p_values[a], p_values[b]); });
  std::vector<double> adjusted(m);
  double running = 0.0;
  for (std::size_t i = 0; i < m; ++i) {
    // The smallest p-value is multiplied by m, the next by m - 1, and so on; the running maximum
    // keeps a larger p-value from ending below a smaller one. 0.01, 0.04, 0.03 become 0.03, 0.06,
    // 0.06.
    running = std::max(running, static_cast<double>(m - i) * p_values[order[i]]);
    adjusted[order[i]] = std::min(1.0, running);
  }
  return adjusted;
}

double vargha_delaney_a12(std::span<const double> x, std::span<const double> y) {
  return rank_sum_statistic(joined(x, y), x.size()) /
         (static_cast<double>(x.size()) * static_cast<double>(y.size()));
}

std::string_view a12_magnitude(double a12) {
  // Folds both directions onto one scale, so 0.3 is judged as 0.7, "medium"; the word tells the
  // size of the effect, not who wins.
  const double distance = std::max(a12, 1.0 - a12);
  if (distance < 0.56) return "negligible";
  if (distance < 0.64) return "small";
  if (distance < 0.71) return "medium";
  return "large";
}

// Each block holds one value per treatment, in the same order. There must be at least one block
// and two treatments, and the blocks must be equally long, because the first one sets k.
FriedmanTest friedman_test(std::span<const std::vector<double>> blocks) {
  const std::size_t k = blocks.front().size();
  const double n = static_cast<double>(blocks.size());
  const double kk = static_cast<double>(k);
  std::vector<double> rank_sums(k, 0.0);
  double tie_term = 0.0;
  for (const std::vector<double>& block : blocks) {
    const std::vector<double> ranks = average_ranks(block);
    for (std::size_t t = 0; t < k; ++t) rank_sums[t] += ranks[t];
    std::vector<double> sorted = block;
    std::sort(sorted.begin(), sorted.end(), before);
    for (std::size_t i = 0; i < sorted.size();) {
      std::size_t j = i + 1;  // a value not equal to itself (NaN) still moves the loop on
      while (j < sorted.size() && sorted[j] == sorted[i]) ++j;
      const double t = static_cast<double>(j - i);
      tie_term += t * t * t - t;
      i = j;
    }
  }
  FriedmanTest test;
  test.degrees_of_freedom = static_cast<int>(k) - 1;
  double squares = 0.0;
  for (const double sum : rank_sums) {
    // n (k + 1) / 2 is the rank sum expected of every treatment if none differs.
    squares += (sum - n * (kk + 1.0) / 2.0) * (sum - n * (kk + 1.0) / 2.0);
    test.mean_ranks.push_back(sum / n);
  }
  // Three blocks that all rank 1, 2, 3 give squares of 18, a denominator of 36 and a statistic of
  // 6. If every block is one single tie, the denominator falls to 0 and the test returns without a
  // statistic.
  const double denominator = n * kk * (kk + 1.0) - tie_term / (kk - 1.0);
  if (denominator <= 0.0) return test;
  test.statistic = 12.0 * squares / denominator;
  test.p_value = chi_square_upper_tail(test.statistic, test.degrees_of_freedom);
  return test;
}

std::vector<double> rank_comparisons_with_control(std::span<const double> mean_ranks,
                                                  std::size_t control, std::size_t block_count) {
  const double k = static_cast<double>(mean_ranks.size());
  const double standard_error = std::sqrt(k * (k + 1.0) / (6.0 * static_cast<double>(block_count)));
  std::vector<double> p_values;
  for (std::size_t t = 0; t < mean_ranks.size(); ++t) {
    const double z = std::abs(mean_ranks[t] - mean_ranks[control]) / standard_error;
    // The control keeps a 1.0 in its own place so that positions match mean_ranks. The p-values
    // are not adjusted for their number, and holm_adjust would count that entry too.
    p_values.push_back(t == control ? 1.0 : std::min(1.0, 2.0 * normal_cdf(-z)));
  }
  return p_values;
}

namespace {

// The regularised upper incomplete gamma function Q(a, x): series for x < a + 1, continued
// fraction (modified Lentz) otherwise.
double upper_incomplete_gamma(double a, double x) {
  if (x <= 0.0) return 1.0;
  // Working in logarithms keeps x^a and the gamma function from overflowing before they are
  // combined.
  const double log_prefactor = -x + a * std::log(x) - std::lgamma(a);
  if (x < a + 1.0) {
    double term = 1.0 / a;
    double sum = term;
    for (int n = 1; n < 1000 && std::abs(term) > std::abs(sum) * 1e-17; ++n) {
      term *= x / (a + n);
      sum += term;
    }
    // The series sums the lower function, so the upper one is its complement.
    return 1.0 - sum * std::exp(log_prefactor);
  }
  const double tiny = 1e-300;
  double b = x + 1.0 - a;
  double c = 1.0 / tiny;
  double d = 1.0 / b;
  double h = d;
  for (int i = 1; i < 1000; ++i) {
    const double an = -i * (i - a);
    b += 2.0;
    d = an * d + b;
    // A zero here would be divided by in a later step, so a tiny value takes its place.
    if (std::abs(d) < tiny) d = tiny;
    c = b + an / c;
    if (std::abs(c) < tiny) c = tiny;
    d = 1.0 / d;
    const double delta = d * c;
    h *= delta;
    if (std::abs(delta - 1.0) < 1e-17) break;
  }
  return std::exp(log_prefactor) * h;
}

}  // namespace

double chi_square_upper_tail(double statistic, int degrees_of_freedom) {
  // The chi-square tail is Q with both arguments halved: a statistic of 6 with 2 degrees of
  // freedom gives Q(1, 3) = exp(-3), about 0.0498.
  return upper_incomplete_gamma(degrees_of_freedom / 2.0, statistic / 2.0);
}

}  // namespace karvo
