/*
 * Checks that a job list is a permutation of an instance's jobs and works out its full timetable
 * with the plain recurrence, without process-wide state. check_permutation comes first, because
 * schedule_sequence uses the job numbers as indices unchecked. The pass that fills the timetable
 * also gathers the values objective_of later picks from.
 */
#include "problem/sequence_schedule.hpp"

#include <algorithm>

namespace karvo {

std::string check_permutation(const FlowshopInstance& instance,
                              std::span<const std::int32_t> jobs) {
  const auto n = static_cast<std::size_t>(instance.job_count);
  std::vector<bool> seen(n, false);
  for (const std::int32_t job : jobs) {
    if (job < 0 || static_cast<std::size_t>(job) >= n) {
      // Messages number jobs from 1, so job 20 of 20 is reported as 21. Widening before the
      // addition keeps the largest 32-bit number from overflowing.
      return "job " + std::to_string(static_cast<std::int64_t>(job) + 1) +
             " is not one of the instance's " + std::to_string(n);
    }
    if (seen[static_cast<std::size_t>(job)]) {
      return "job " + std::to_string(job + 1) + " appears twice";
    }
    seen[static_cast<std::size_t>(job)] = true;
  }
  // All jobs seen are in range and distinct by now, so a differing size can only mean too few.
  if (jobs.size() != n) {
    return std::to_string(jobs.size()) + " jobs, the instance has " + std::to_string(n);
  }
  return {};
}

SequenceSchedule schedule_sequence(const FlowshopInstance& instance,
                                   std::span<const std::int32_t> jobs) {
  const auto m = static_cast<std::size_t>(instance.machine_count);
  SequenceSchedule schedule;
  schedule.completion.assign(jobs.size() * m, 0);
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    const auto job = static_cast<std::size_t>(jobs[i]);
    for (std::size_t k = 0; k < m; ++k) {
      // The first job and the first machine have nothing to wait for, which the zeros stand for.
      const std::int64_t previous_job = i > 0 ? schedule.completion[(i - 1) * m + k] : 0;
      const std::int64_t previous_machine = k > 0 ? schedule.completion[i * m + k - 1] : 0;
      schedule.completion[i * m + k] =
          std::max(previous_job, previous_machine) + instance.processing_times[job * m + k];
    }
    // Without machines there is no last column, and m - 1 would wrap around.
    if (m == 0) continue;
    const std::int64_t finish = schedule.completion[i * m + m - 1];
    const std::int64_t tardiness = std::max<std::int64_t>(0, finish - instance.due_dates[job]);
    // A job beyond the end of the weights counts with weight 1.
    const std::int64_t weight = job < instance.weights.size() ? instance.weights[job] : 1;
    schedule.makespan = std::max(schedule.makespan, finish);
    schedule.max_tardiness = std::max(schedule.max_tardiness, tardiness);
    schedule.total_flowtime += finish;
    schedule.total_tardiness += tardiness;
    schedule.total_weighted_tardiness += weight * tardiness;
  }
  return schedule;
}

std::int64_t objective_of(const SequenceSchedule& schedule, Objective objective) {
  switch (objective) {
    case Objective::makespan:
      return schedule.makespan;
    case Objective::total_flowtime:
      return schedule.total_flowtime;
    case Objective::maximum_tardiness:
      return schedule.max_tardiness;
    case Objective::total_tardiness:
      return schedule.total_tardiness;
    case Objective::total_weighted_tardiness:
      return schedule.total_weighted_tardiness;
  }
  // Reached only by a value that is none of the enumerators above.
  return 0;
}

}  // namespace karvo
