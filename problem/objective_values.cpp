/*
 * Folds the finish times of a sequence into one objective value, and bounds in advance how large
 * that value can get on an instance. The fold runs in 64 bits and is narrowed only at the end. It
 * takes due dates and weights from the shared problem_data, while the bounds use the instance
 * passed in, so problem_data must describe the jobs of the sequence when a value is computed.
 */
#include "problem/objective_values.hpp"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace karvo {

namespace {

// Widening before the subtraction matters: a finish of 2147483647 with a due date of -1 would
// overflow 32 bits. A job that is early or on time counts 0.
std::int64_t tardiness(std::int32_t finish, std::int32_t due) {
  return std::max<std::int64_t>(0, std::int64_t{finish} - due);
}

}  // namespace

std::int64_t continued_objective(Objective objective, std::int64_t before,
                                 const std::int32_t* sequence, const std::int32_t* finish,
                                 int count) {
  // Due dates and weights go by job number, finish times by position: with the sequence {2, 0},
  // finish[0] is compared with due[2].
  const std::int32_t* due = problem_data.due_dates.data();
  const std::int32_t* weight = problem_data.weights.data();
  std::int64_t value = before;
  switch (objective) {
    case Objective::makespan:
      // The last finish replaces the earlier value instead of adding to it; with no jobs that
      // value stands.
      return count > 0 ? finish[count - 1] : before;
    case Objective::total_flowtime:
      for (int i = 0; i < count; ++i) value += finish[i];
      return value;
    case Objective::maximum_tardiness:
      for (int i = 0; i < count; ++i)
        value = std::max(value, tardiness(finish[i], due[sequence[i]]));
      return value;
    case Objective::total_tardiness:
      for (int i = 0; i < count; ++i) value += tardiness(finish[i], due[sequence[i]]);
      return value;
    case Objective::total_weighted_tardiness:
      for (int i = 0; i < count; ++i) {
        // The product is formed in 64 bits because tardiness returns a 64-bit value.
        value += weight[sequence[i]] * tardiness(finish[i], due[sequence[i]]);
      }
      return value;
  }
  return value;
}

std::int32_t as_objective_value(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

std::int32_t objective_value(Objective objective, const std::int32_t* sequence,
                             const std::int32_t* finish, int count) {
  return as_objective_value(continued_objective(objective, 0, sequence, finish, count));
}

namespace {

// The longest a path through the schedule of any sequence of the instance's jobs can be, in
// magnitude: it crosses every job's row once and every machine once more.
std::int64_t longest_path_bound(const FlowshopInstance& instance) {
  const std::int32_t m = instance.machine_count;
  std::int64_t all = 0;
  std::int64_t rows = 0;
  std::int64_t largest = 0;
  for (std::int32_t j = 0; j < instance.job_count; ++j) {
    std::int64_t row_largest = 0;
    for (std::int32_t k = 0; k < m; ++k) {
      // The 64-bit absolute value also holds the magnitude of the smallest 32-bit integer, which
      // has no 32-bit counterpart.
      const std::int64_t p =
          std::llabs(instance.processing_times[static_cast<std::size_t>(j) * m + k]);
      all += p;
      row_largest = std::max(row_largest, p);
    }
    rows += row_largest;
    largest = std::max(largest, row_largest);
  }
  // Both terms bound a path, so the smaller one does too. Two jobs on two machines with all times
  // 9 give min(36, 18 + 9) = 27; with a single 9 and zeros elsewhere, the plain sum 9 beats 9 + 9.
  return std::min(all, rows + (m - 1) * largest);
}

}  // namespace

std::int64_t objective_bound(const FlowshopInstance& instance, Objective objective) {
  const std::int64_t path = longest_path_bound(instance);
  std::int64_t largest_due = 0;
  std::int64_t late_sum = 0;
  std::int64_t weighted_late_sum = 0;
  for (std::size_t j = 0; j < instance.due_dates.size(); ++j) {
    const std::int64_t due = std::llabs(instance.due_dates[j]);
    // A job without a weight entry counts with weight 1.
    const std::int64_t weight = j < instance.weights.size() ? std::llabs(instance.weights[j]) : 1;
    largest_due = std::max(largest_due, due);
    // A negative due date adds to the tardiness, hence the magnitude: a path of 100 and a due date
    // of -20 allow 120.
    late_sum += path + due;
    weighted_late_sum += weight * (path + due);
  }
  switch (objective) {
    case Objective::makespan:
      return path;
    case Objective::total_flowtime:
      return instance.job_count * path;
    case Objective::maximum_tardiness:
      return path + largest_due;
    case Objective::total_tardiness:
      return late_sum;
    case Objective::total_weighted_tardiness:
      return weighted_late_sum;
  }
  return path;
}

std::string objective_overflow_problem(const FlowshopInstance& instance,
                                       const ObjectivePair& pair) {
  for (const Objective objective : pair) {
    const std::int64_t bound = objective_bound(instance, objective);
    // A bound equal to the limit still passes, and the first objective of the pair above it is the
    // one reported.
    if (bound > largest_objective_value) {
      std::string name(variant_info(all_objectives, objective).word);
      std::replace(name.begin(), name.end(), '_', ' ');
      return "the " + name + " could reach " + std::to_string(bound) +
             " on this instance, beyond the " + std::to_string(largest_objective_value) +
             " of a 32-bit objective value";
    }
  }
  return {};
}

}  // namespace karvo
