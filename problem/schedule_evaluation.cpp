#include "problem/schedule_evaluation.hpp"

#include <algorithm>

#include "driver/settings.hpp"
#include "problem/flowshop_instance.hpp"

CompletionTimes completion_times;

void allocate_completion_times(int n, int m) {
  completion_times.entries.assign(static_cast<std::size_t>(n) * m, 0);
}

void release_completion_times() {
  std::vector<std::int32_t>().swap(completion_times.entries);
}

std::int32_t compute_makespan(const std::int32_t* sequence, int n, int m) {
  const std::int32_t* times = problem_data.processing_times.data();
  std::int32_t* c = completion_times.entries.data();
  const std::int32_t first = sequence[0];
  const std::int32_t* p = times + first * m;
  std::int32_t* row = c + first * m;
  row[0] = p[0];
  for (int k = 1; k < m; ++k) row[k] = row[k - 1] + p[k];
  const std::int32_t* previous = row;
  for (int i = 1; i < n; ++i) {
    const std::int32_t job = sequence[i];
    p = times + job * m;
    row = c + job * m;
    row[0] = previous[0] + p[0];
    for (int k = 1; k < m; ++k) row[k] = std::max(row[k - 1], previous[k]) + p[k];
    previous = row;
  }
  return previous[m - 1];
}

std::int32_t compute_max_tardiness(const std::int32_t* sequence, int n, int m) {
  const std::int32_t* c = completion_times.entries.data();
  const std::int32_t* due = problem_data.due_dates.data();
  std::int32_t worst = 0;
  for (int i = 0; i < n; ++i) {
    const std::int32_t job = sequence[i];
    const std::int32_t finish = c[job * m + m - 1];
    const std::int32_t tardiness = due[job] < finish ? finish - due[job] : 0;
    worst = std::max(worst, tardiness);
  }
  return worst;
}

std::int32_t compute_objective(const Individual& individual, int k, int n, int m) {
  switch (k) {
    case 0:
      return compute_makespan(individual.sequence.data(), n, m);
    case 1:
      return compute_max_tardiness(individual.sequence.data(), n, m);
    default:
      return 0;
  }
}

void evaluate(Individual& individual, int n, int m) {
  for (int k = 0; k < settings.objective_count; ++k) {
    individual.objectives[k] = compute_objective(individual, k, n, m);
  }
}
