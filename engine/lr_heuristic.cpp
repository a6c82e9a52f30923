/*
 * Builds one job order greedily, scoring at each step what would follow if a remaining job came
 * next. lr_construction holds the state: the jobs left, their time sums per machine and the
 * completion row of the schedule so far. For each candidate, appended_row extends that row and
 * index_of then scores the extension, so a step costs no full evaluation until one job is left.
 */
#include "engine/lr_heuristic.hpp"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

#include "core/settings.hpp"
#include "engine/evaluation_road.hpp"
#include "problem/flowshop_instance.hpp"
#include "problem/schedule_evaluation.hpp"

namespace karvo {

namespace {

// The completion times of `job` appended after the row `last` (none when `first`).
void appended_row(const std::int32_t* times, const std::vector<std::int64_t>& last, bool first,
                  std::vector<std::int64_t>& row) {
  const std::size_t m = row.size();
  row[0] = (first ? 0 : last[0]) + times[0];
  for (std::size_t j = 1; j < m; ++j) {
    row[j] = (first ? row[j - 1] : std::max(row[j - 1], last[j])) + times[j];
  }
}

struct Candidate {
  double index = 0.0;
  double idle = 0.0;
};

// The index of a candidate whose row after S is `row`; k jobs are scheduled, S's last row is
// `last`, and `others` are the sums of the times of U less the candidate's, over `count` jobs.
Candidate index_of(const std::vector<std::int64_t>& row, const std::vector<std::int64_t>& last,
                   const std::vector<std::int64_t>& others, int count, int k, int n) {
  const int m = static_cast<int>(row.size());
  Candidate candidate;
  for (int j = 2; j <= m; ++j) {
    // With m = 3, n = 6, k = 2 and j = 2 the spread is 2 * 1 / 4 = 0.5 and the weight 3 / 2.5 =
    // 1.2. The k == 0 case also keeps n = 2 from dividing by zero, since two jobs reach this line
    // only with k = 0.
    const double spread = k == 0 ? 0.0 : static_cast<double>(k) * (m - j) / (n - 2);
    const double weight = static_cast<double>(m) / (static_cast<double>(j) + spread);
    const std::int64_t gap = std::max<std::int64_t>(row[j - 2] - last[j - 1], 0);
    candidate.idle = candidate.idle + weight * static_cast<double>(gap);
  }
  // The artificial job after the candidate.
  double artificial = 0.0;
  for (int j = 0; j < m; ++j) {
    const double time = static_cast<double>(others[j]) / count;
    const double start =
        j == 0 ? static_cast<double>(row[0]) : std::max(artificial, static_cast<double>(row[j]));
    artificial = start + time;
  }
  const double flowtime = static_cast<double>(row[m - 1]) + artificial;
  // At k = n - 2 the factor is 0, so idle time then decides only ties.
  candidate.index = static_cast<double>(n - k - 2) * candidate.idle + flowtime;
  return candidate;
}

}  // namespace

bool lr_construction(NondominatedArchive& archive, Individual& result) {
  const int n = settings.job_count;
  const int m = settings.machine_count;
  const std::int32_t* times = problem_data.processing_times.data();
  std::vector<std::int32_t> left(n);
  std::iota(left.begin(), left.end(), 0);
  std::vector<std::int64_t> left_sums(m, 0);
  for (int j = 0; j < n; ++j) {
    for (int machine = 0; machine < m; ++machine) {
      left_sums[machine] += times[static_cast<std::ptrdiff_t>(j) * m + machine];
    }
  }
  std::vector<std::int64_t> last(m, 0);
  std::vector<std::int64_t> row(m);
  std::vector<std::int64_t> chosen_row(m);
  std::vector<std::int64_t> others(m);
  for (int k = 0; k < n; ++k) {
    const int count = n - k;
    // Handled apart because index_of divides by the number of other jobs left, which would be 0
    // here.
    if (count == 1) {
      if (budget_spent()) return false;
      result.sequence[k] = left[0];
      evaluate(result, n, m);
      offer_evaluated(result, archive, EvaluationPurpose::construction);
      return true;
    }
    std::size_t chosen = 0;
    Candidate best;
    for (std::size_t c = 0; c < left.size(); ++c) {
      if (budget_spent()) return false;
      const std::int32_t* job_times = times + static_cast<std::ptrdiff_t>(left[c]) * m;
      appended_row(job_times, last, k == 0, row);
      for (int machine = 0; machine < m; ++machine) {
        others[machine] = left_sums[machine] - job_times[machine];
      }
      const Candidate candidate = index_of(row, last, others, count - 1, k, n);
      count_partial_evaluation(archive, EvaluationPurpose::construction);
      // The first candidate is taken unconditionally because `best` starts at index 0.0, which a
      // positive index could not beat. The strict comparisons keep the earlier candidate on a full
      // tie.
      if (c == 0 || candidate.index < best.index ||
          (candidate.index == best.index && candidate.idle < best.idle)) {
        chosen = c;
        best = candidate;
        chosen_row = row;
      }
    }
    const std::int32_t job = left[chosen];
    result.sequence[k] = job;
    for (int machine = 0; machine < m; ++machine) {
      left_sums[machine] -= times[static_cast<std::ptrdiff_t>(job) * m + machine];
    }
    // erase keeps the remaining jobs in ascending order, which the tie rule relies on; moving the
    // last job into the gap would break it.
    left.erase(left.begin() + static_cast<std::ptrdiff_t>(chosen));
    last = chosen_row;
  }
  // Reached only when there are no jobs, as the last step returns from inside the loop.
  return false;
}

long long lr_evaluations(int n) {
  return static_cast<long long>(n) * (n + 1) / 2;
}

}  // namespace karvo
