#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/process_state.hpp"
#include "problem/insertion_evaluation.hpp"
#include "problem/makespan_kernels.hpp"
#include "problem/remembered_evaluation.hpp"
#include "records/individual.hpp"

namespace karvo {

// Scratch matrix of the current run: completion_times[j * machine_count + k] is the completion
// time of job j on machine k under the most recently computed sequence.
struct FlowshopInstance;
struct InstanceTables;

struct CompletionTimes {
  std::vector<std::int32_t> entries;
  // Prefix sums of the published processing times, built by publish (or taken from the tables
  // publish_kept was given) for the fast kernels. They are used only while problem_data still
  // refers to the array they were built from; problem data changed in place must be published
  // again.
  PrefixSumTables prefix_sums;
  // The kernel compute_makespan uses when the instance allows it; otherwise the reference one.
  MakespanKernel kernel = default_makespan_kernel();
  // Counts the builds of prefix_sums (and their coming back from kept tables), so that
  // remembered evaluations of older data are not used.
  std::int32_t prefix_sums_generation = 0;
  EvaluationMemory memory;
  // The sums of the accelerated insertion, built on its first use in a run.
  InsertionTables insertion_tables;
  // Where release_completion_times gives the tables back, after publish_kept.
  InstanceTables* kept = nullptr;
  // Each position's completion time on the last machine, for an evaluation of another pair than
  // the makespan and the maximum tardiness.
  std::vector<std::int32_t> finish_times;
};

extern ProcessWide<CompletionTimes> completion_times;

// The tables built from one instance's processing times, the prefix sums and the sums of the
// accelerated insertion, kept by a caller from run to run on instances that stay unchanged
// meanwhile, so that each is built once per instance instead of once per run.
struct InstanceTables {
  const FlowshopInstance* instance = nullptr;  // whose tables these are; null: none
  PrefixSumTables prefix_sums;
  InsertionTables insertion_tables;
  bool insertion_built = false;  // whether insertion_tables are those of the prefix sums' data
};

// Publishes `instance` as publish does, taking its tables from `kept` when they are this
// instance's (built when it was published with `kept` before: it must not have changed since),
// and building them otherwise; release_completion_times gives them back to `kept`. The tables
// are the same whichever way they come, so that no result depends on the runs before.
void publish_kept(const FlowshopInstance& instance, InstanceTables& kept);

// Gives completion_times room for n jobs on m machines, builds the prefix sums of the published
// processing times for m machines unless publishing built them, and empties the remembered
// evaluations; the driver calls it once per run, after publishing the instance.
void allocate_completion_times(int n, int m);

// Rebuilds the prefix sums of the published processing times for m machines.
void prepare_prefix_sums(int m);

// Gives the matrix and the prefix sums back at the end of a run: the tables to the `kept` of
// publish_kept, or to the heap.
void release_completion_times();

// Makespan of the first n jobs of `sequence` on m machines, from the published problem data.
// Rewrites the completion_times rows of every job of the sequence; allocates nothing. Uses
// completion_times.kernel when the prefix sums match the published data, the reference kernel
// otherwise; every kernel gives the same completion times.
std::int32_t compute_makespan(const std::int32_t* sequence, int n, int m);

// The straightforward job-by-job loop, the reference the fast kernels are measured and tested
// against. Same contract as compute_makespan.
std::int32_t compute_makespan_reference(const std::int32_t* sequence, int n, int m);

// compute_makespan with a given kernel, falling back to the reference one when the kernel
// cannot take this sequence (unsupported processor or machine count, negative times, prefix
// sums built from other data).
std::int32_t compute_makespan_with(MakespanKernel kernel, const std::int32_t* sequence, int n,
                                   int m);

// Largest lateness on the last machine, or 0, read from completion_times as the last
// compute_makespan left them: it describes `sequence` only right after its own makespan.
std::int32_t compute_max_tardiness(const std::int32_t* sequence, int n, int m);

// Objective k of the individual's sequence under the default pair: 0 the makespan, 1 the
// maximum tardiness, any other index 0.
std::int32_t compute_objective(const Individual& individual, int k, int n, int m);

// Whether the preset's pair is the makespan and the maximum tardiness, which the evaluation
// computes in one fused pass.
bool default_pair_published();

// Sets objectives 0 .. objective_count - 1 of `individual`: those of the preset's pair
// (settings.preset.objectives), any further one 0. Changes nothing else and counts nothing.
// For the makespan and the maximum tardiness, with the fast kernels and at least two
// objectives, both come from one pass that keeps the completion times it needs in registers and
// does not write completion_times, which nothing observes: no caller reads completion_times
// after an evaluation, and compute_max_tardiness, its only reader, reads the rows that the
// compute_makespan before it wrote. Otherwise they are computed one by one, as above. Another
// pair takes each job's completion time on the last machine from one pass of the kernel (or
// the reference loop) and folds them (objective_values.hpp).
void evaluate(Individual& individual, int n, int m);

// The objectives of the preset's pair from the finish times of all n positions of `sequence`:
// the makespan given, each other one folded from them.
void set_pair_objectives(Individual& individual, std::int32_t makespan, const std::int32_t* finish,
                         int n);

// Whether `kernel` can compute an evaluation of n jobs on m machines now: a prefix-maximum
// kernel the processor supports, and prefix sums built for m machines from the processing times
// published now.
bool prefix_max_applies(MakespanKernel kernel, int n, int m);

// Objectives 0 and 1 from a fused pass; the others are 0, as compute_objective gives them.
void set_objectives(Individual& individual, std::int32_t makespan, std::int32_t tardiness);

}  // namespace karvo
