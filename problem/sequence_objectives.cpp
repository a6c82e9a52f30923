/*
 * Recomputes a sequence's makespan and maximum tardiness from one rolling row of machine
 * completion times, and tests separately whether a list is a full permutation. The first counts
 * jobs from 0 and the second from 1, so a list that passes the test must be shifted down by one
 * before it is scored.
 */
#include "problem/sequence_objectives.hpp"

#include <algorithm>
#include <vector>

namespace karvo {

SequenceObjectives sequence_objectives(const FlowshopInstance& instance,
                                       std::span<const std::int32_t> jobs) {
  const int m = instance.machine_count;
  std::vector<std::int64_t> completion(static_cast<std::size_t>(m), 0);
  SequenceObjectives objectives;
  for (const std::int32_t job : jobs) {
    const std::int32_t* times = &instance.processing_times[static_cast<std::size_t>(job) * m];
    std::int64_t previous_machine = 0;
    for (int k = 0; k < m; ++k) {
      // completion[k] still holds the preceding job's time here. With completion {3, 5} and times
      // {2, 4} the row becomes 5, then max(5, 5) + 4 = 9.
      completion[k] = std::max(completion[k], previous_machine) + times[k];
      previous_machine = completion[k];
    }
    objectives.tardiness =
        std::max(objectives.tardiness, previous_machine - instance.due_dates[job]);
  }
  objectives.makespan = m > 0 && !jobs.empty() ? completion[m - 1] : 0;
  return objectives;
}

bool is_schedule_of(const FlowshopInstance& instance, std::span<const std::int32_t> jobs) {
  if (jobs.size() != static_cast<std::size_t>(instance.job_count)) return false;
  std::vector<bool> seen(jobs.size(), false);
  for (const std::int32_t job : jobs) {
    // The range test comes first because it guards the index into seen.
    if (job < 1 || job > instance.job_count || seen[job - 1]) return false;
    seen[job - 1] = true;
  }
  return true;
}

}  // namespace karvo
