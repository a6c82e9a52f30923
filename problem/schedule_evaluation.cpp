#include "problem/schedule_evaluation.hpp"

#include <algorithm>

#include "driver/settings.hpp"
#include "problem/flowshop_instance.hpp"

CompletionTimes completion_times;

void allocate_completion_times(int n, int m) {
  completion_times.entries.assign(static_cast<std::size_t>(n) * m, 0);
  prepare_prefix_sums(m);
}

void prepare_prefix_sums(int m) {
  build_prefix_sums(completion_times.prefix_sums, problem_data.processing_times, m);
}

void release_completion_times() {
  std::vector<std::int32_t>().swap(completion_times.entries);
  completion_times.prefix_sums = PrefixSumTables{};
}

namespace {

// Whether `kernel` can compute this evaluation: a prefix-maximum kernel the processor supports,
// and prefix sums built for m machines from the processing times published now.
bool prefix_max_applies(MakespanKernel kernel, int n, int m) {
  const PrefixSumTables& tables = completion_times.prefix_sums;
  return kernel != MakespanKernel::reference && n >= 1 && tables.usable &&
         tables.machine_count == m && tables.source == problem_data.processing_times.data() &&
         tables.source_size == problem_data.processing_times.size() && kernel_supported(kernel);
}

}  // namespace

std::int32_t compute_makespan(const std::int32_t* sequence, int n, int m) {
  return compute_makespan_with(completion_times.kernel, sequence, n, m);
}

std::int32_t compute_makespan_with(MakespanKernel kernel, const std::int32_t* sequence, int n,
                                   int m) {
  if (prefix_max_applies(kernel, n, m)) {
    return run_prefix_max_kernel(kernel, sequence, n, m, completion_times.prefix_sums,
                                 completion_times.entries.data(), nullptr, nullptr);
  }
  return compute_makespan_reference(sequence, n, m);
}

std::int32_t compute_makespan_reference(const std::int32_t* sequence, int n, int m) {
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
  const MakespanKernel kernel = completion_times.kernel;
  if (settings.objective_count >= 2 && prefix_max_applies(kernel, n, m)) {
    // Both objectives in one pass over the sequence: the tardiness is taken from the same
    // completion times that the pass writes into completion_times, so objectives and matrix are
    // exactly those of the loop below.
    individual.objectives[0] = run_prefix_max_kernel(
        kernel, individual.sequence.data(), n, m, completion_times.prefix_sums,
        completion_times.entries.data(), problem_data.due_dates.data(), &individual.objectives[1]);
    for (int k = 2; k < settings.objective_count; ++k) individual.objectives[k] = 0;
    return;
  }
  for (int k = 0; k < settings.objective_count; ++k) {
    individual.objectives[k] = compute_objective(individual, k, n, m);
  }
}
