/*
 * Sums the time matrix by job and by machine, then combines those sums with the shortest head and
 * tail at each machine.
 */
#include "problem/lower_bound.hpp"

#include <algorithm>
#include <limits>
#include <vector>

namespace karvo {

std::int64_t makespan_lower_bound(const FlowshopInstance& instance) {
  const int n = instance.job_count;
  const int m = instance.machine_count;
  const auto time = [&](int job, int machine) -> std::int64_t {
    return instance.processing_times[static_cast<std::size_t>(job) * m + machine];
  };
  std::vector<std::int64_t> job_totals(n, 0);
  std::vector<std::int64_t> machine_totals(m, 0);
  for (int j = 0; j < n; ++j) {
    for (int k = 0; k < m; ++k) {
      job_totals[j] += time(j, k);
      machine_totals[k] += time(j, k);
    }
  }
  // Without a job this would dereference the end iterator.
  std::int64_t bound = *std::max_element(job_totals.begin(), job_totals.end());
  for (int k = 0; k < m; ++k) {
    std::int64_t shortest_head = std::numeric_limits<std::int64_t>::max();
    std::int64_t shortest_tail = std::numeric_limits<std::int64_t>::max();
    for (int j = 0; j < n; ++j) {
      std::int64_t head = 0;
      for (int before = 0; before < k; ++before) head += time(j, before);
      const std::int64_t tail = job_totals[j] - head - time(j, k);
      shortest_head = std::min(shortest_head, head);
      shortest_tail = std::min(shortest_tail, tail);
    }
    // The two minima may come from different jobs, which can only lower the sum. For jobs (2, 5)
    // and (4, 1), machine 1 gives 2 + 6 + 0 = 8, above the longest job's 7.
    bound = std::max(bound, shortest_head + machine_totals[k] + shortest_tail);
  }
  return bound;
}

}  // namespace karvo
