/*
 * Computes the objectives of a job sequence on the published instance and manages the process-wide
 * tables this needs. A run publishes an instance, calls allocate_completion_times, evaluates
 * sequences and ends with release_completion_times. With the default pair, evaluate takes both
 * objectives from one prefix-maximum pass when kernel and tables allow it, and otherwise fills the
 * completion matrix and reads the tardiness from it. Another pair is folded from finish times in
 * position order. A generation counter ties remembered evaluations and insertion sums to the
 * prefix sums they were computed from.
 */
#include "problem/schedule_evaluation.hpp"

#include <algorithm>
#include <limits>
#include <utility>

#include "core/settings.hpp"
#include "problem/flowshop_instance.hpp"
#include "problem/objective_values.hpp"

namespace karvo {

ProcessWide<CompletionTimes> completion_times;

namespace {

// Whether the prefix sums were built for m machines from the processing times published now.
bool prefix_sums_published(int m) {
  const PrefixSumTables& tables = completion_times.prefix_sums;
  // The data is recognised by address and length, not by content, so values overwritten in place
  // still count as published.
  return tables.machine_count == m && tables.source == problem_data.processing_times.data() &&
         tables.source_size == problem_data.processing_times.size();
}

// Counts a build of the prefix sums, or their coming back. Generation 0 marks an empty record,
// so the count skips it when it wraps.
void next_generation() {
  std::int32_t& generation = completion_times.prefix_sums_generation;
  generation = generation == std::numeric_limits<std::int32_t>::max() ? 1 : generation + 1;
}

}  // namespace

void allocate_completion_times(int n, int m) {
  completion_times.entries.assign(static_cast<std::size_t>(n) * m, 0);
  completion_times.finish_times.assign(n, 0);
  if (!prefix_sums_published(m)) prepare_prefix_sums(m);
  // This comes after the prefix sums because the memory is stamped with their current generation;
  // a build after it would make evaluate_remembered fall back to evaluate.
  prepare_evaluation_memory(n, m);
}

void prepare_prefix_sums(int m) {
  build_prefix_sums(completion_times.prefix_sums, problem_data.processing_times, m);
  // Remembered evaluations and insertion sums stamped with the previous generation stop matching
  // from here on.
  next_generation();
}

void publish_kept(const FlowshopInstance& instance, InstanceTables& kept) {
  // The problem data must be switched first, since prepare_prefix_sums reads the published
  // processing times and not its caller's instance.
  point_problem_data_at(instance);
  completion_times.kept = &kept;
  // Instances are told apart by address. Tables of another one are dropped, insertion_built goes
  // back to false, and only the prefix sums are built here.
  if (kept.instance != &instance) {
    kept = InstanceTables{};
    kept.instance = &instance;
    prepare_prefix_sums(instance.machine_count);
    return;
  }
  // Swapping moves the tables without copying them. What completion_times held before waits in
  // kept until release_completion_times swaps it back and discards it.
  std::swap(completion_times.prefix_sums, kept.prefix_sums);
  std::swap(completion_times.insertion_tables, kept.insertion_tables);
  // The returning tables get a new number, so that records made with the tables just swapped out
  // cannot match. It must precede the stamping of the insertion sums below.
  next_generation();
  // The insertion sums are as good as the prefix sums they came with.
  completion_times.insertion_tables.generation =
      kept.insertion_built ? completion_times.prefix_sums_generation : 0;
}

void release_completion_times() {
  // Swapping with an empty temporary gives the storage back, which clear would not do.
  std::vector<std::int32_t>().swap(completion_times.entries);
  // Taking the pointer and nulling it in one step makes a second release without a new
  // publish_kept leave the kept tables alone.
  if (InstanceTables* kept = std::exchange(completion_times.kept, nullptr)) {
    const InsertionTables& insertion = completion_times.insertion_tables;
    // This has to be decided before the swaps, while the insertion sums and the generation still
    // belong together. The test against 0 matters because a counter that has never advanced would
    // equal an unbuilt table's mark.
    kept->insertion_built = insertion.generation != 0 &&
                            insertion.generation == completion_times.prefix_sums_generation;
    std::swap(completion_times.prefix_sums, kept->prefix_sums);
    std::swap(completion_times.insertion_tables, kept->insertion_tables);
  }
  std::vector<std::int32_t>().swap(completion_times.finish_times);
  // Without kept tables these are the run's own; after the swaps they are whatever had been parked
  // in kept. Both are dropped.
  completion_times.prefix_sums = PrefixSumTables{};
  completion_times.memory = EvaluationMemory{};
  completion_times.insertion_tables = InsertionTables{};
}

// Whether `kernel` can compute this evaluation: a prefix-maximum kernel the processor supports,
// and prefix sums built for m machines from the processing times published now.
bool prefix_max_applies(MakespanKernel kernel, int n, int m) {
  const PrefixSumTables& tables = completion_times.prefix_sums;
  return kernel != MakespanKernel::reference && n >= 1 && tables.usable &&
         tables.machine_count == m && tables.source == problem_data.processing_times.data() &&
         tables.source_size == problem_data.processing_times.size() && kernel_supported(kernel);
}

// Objectives 0 and 1 from a fused pass; the others are 0, as compute_objective gives them.
void set_objectives(Individual& individual, std::int32_t makespan, std::int32_t tardiness) {
  individual.objectives[0] = makespan;
  individual.objectives[1] = tardiness;
  for (int k = 2; k < settings.preset.objective_count; ++k) individual.objectives[k] = 0;
}

std::int32_t compute_makespan(const std::int32_t* sequence, int n, int m) {
  return compute_makespan_with(completion_times.kernel, sequence, n, m);
}

std::int32_t compute_makespan_with(MakespanKernel kernel, const std::int32_t* sequence, int n,
                                   int m) {
  if (prefix_max_applies(kernel, n, m)) {
    PrefixMaxPass pass;
    pass.sequence = sequence;
    pass.count = n;
    // Passing the matrix makes the kernel write the completion times, which compute_max_tardiness
    // may read next.
    return run_prefix_max_kernel(kernel, pass, m, completion_times.prefix_sums,
                                 completion_times.entries.data());
  }
  return compute_makespan_reference(sequence, n, m);
}

std::int32_t compute_makespan_reference(const std::int32_t* sequence, int n, int m) {
  const std::int32_t* times = problem_data.processing_times.data();
  std::int32_t* c = completion_times.entries.data();
  // The first job is read unconditionally, so n must be at least 1.
  const std::int32_t first = sequence[0];
  const std::int32_t* p = times + first * m;
  // Rows are indexed by job number, not by position, which is why the predecessor's row is carried
  // along in a pointer.
  std::int32_t* row = c + first * m;
  row[0] = p[0];
  for (int k = 1; k < m; ++k) row[k] = row[k - 1] + p[k];
  const std::int32_t* previous = row;
  for (int i = 1; i < n; ++i) {
    const std::int32_t job = sequence[i];
    p = times + job * m;
    row = c + job * m;
    row[0] = previous[0] + p[0];
    // A job starts on machine k once it has left machine k - 1 and the job before it has left k.
    // With 7, 9 and a time of 4, it starts at 9 and completes at 13.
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
    // A job due at 20 that finishes at 26 is 6 late; one finishing at 18 counts 0, not -2.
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

bool default_pair_published() {
  return settings.preset.objectives == default_objectives;
}

void set_pair_objectives(Individual& individual, std::int32_t makespan, const std::int32_t* finish,
                         int n) {
  const ObjectivePair& pair = settings.preset.objectives;
  const std::int32_t* sequence = individual.sequence.data();
  for (int k = 0; k < 2; ++k) {
    individual.objectives[k] =
        pair[k] == Objective::makespan ? makespan : objective_value(pair[k], sequence, finish, n);
  }
  for (int k = 2; k < settings.preset.objective_count; ++k) individual.objectives[k] = 0;
}

namespace {

// evaluate for another pair than the default one.
void evaluate_pair(Individual& individual, int n, int m) {
  // Grows the buffer when it was not sized for n jobs; it is never shrunk here.
  if (completion_times.finish_times.size() < static_cast<std::size_t>(n)) {
    completion_times.finish_times.resize(n);
  }
  std::int32_t* finish = completion_times.finish_times.data();
  const std::int32_t* sequence = individual.sequence.data();
  const MakespanKernel kernel = completion_times.kernel;
  std::int32_t makespan = 0;
  if (prefix_max_applies(kernel, n, m)) {
    PrefixMaxPass pass;
    pass.sequence = sequence;
    pass.count = n;
    pass.finish_times = finish;
    makespan = run_prefix_max_kernel(kernel, pass, m, completion_times.prefix_sums, nullptr);
  } else {
    makespan = compute_makespan_reference(sequence, n, m);
    const std::int32_t* c = completion_times.entries.data();
    // The reference loop leaves its results by job, while the folding expects them by position.
    // For the sequence 2, 0 on 3 machines, finish[0] is c[8] and finish[1] is c[2].
    for (int i = 0; i < n; ++i) finish[i] = c[sequence[i] * m + m - 1];
  }
  set_pair_objectives(individual, makespan, finish, n);
}

}  // namespace

void evaluate(Individual& individual, int n, int m) {
  if (!default_pair_published()) {
    evaluate_pair(individual, n, m);
    return;
  }
  const MakespanKernel kernel = completion_times.kernel;
  if (settings.preset.objective_count >= 2 && prefix_max_applies(kernel, n, m)) {
    // Both objectives in one pass over the sequence, with the tardiness taken from the
    // completion times as the pass computes them: the objectives of the loop below. The matrix
    // is not written; nothing reads it after an evaluation.
    PrefixMaxPass pass;
    pass.sequence = individual.sequence.data();
    pass.count = n;
    pass.due_dates = problem_data.due_dates.data();
    const std::int32_t makespan =
        run_prefix_max_kernel(kernel, pass, m, completion_times.prefix_sums, nullptr);
    set_objectives(individual, makespan, pass.max_tardiness);
    return;
  }
  // Ascending order is required: objective 0 fills the matrix for this sequence, and objective 1
  // then reads it.
  for (int k = 0; k < settings.preset.objective_count; ++k) {
    individual.objectives[k] = compute_objective(individual, k, n, m);
  }
}

}  // namespace karvo
