#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "problem/makespan_kernels.hpp"
#include "records/individual.hpp"

namespace karvo {

// Evaluations kept for reuse by evaluate_remembered: record s + 1 holds the one remembered in
// slot s. A record is: the generation of the prefix sums it was computed with (0: empty), its
// makespan and maximum tardiness, the n jobs of its sequence, then, after every `interval`-th
// position, the m completion times of that position's job and the maximum tardiness of the
// positions so far. A record is a fact about its own sequence, whichever slot holds it, so a
// record that no longer matches a subproblem's schedule only saves less work.
//
// The last evaluation, when it was kept (last_kept), is record 0, less what it shares with the
// record it started from: with last_reused >= 0 its first last_reused checkpoints are those of
// slot last_source; with last_reused < 0 it is the evaluation of slot last_source, and record
// 0 is not written.
struct EvaluationMemory {
  int job_count = 0;
  int machine_count = 0;
  int interval = 0;
  std::size_t stride = 0;  // entries per record
  std::int32_t generation = 0;
  std::span<const std::int32_t> due_dates;  // the due dates the tardiness values are of
  std::vector<std::int32_t> records;
  bool last_kept = false;
  int last_source = -1;
  int last_reused = 0;
};

// Scratch matrix of the current run: completion_times[j * machine_count + k] is the completion
// time of job j on machine k under the most recently computed sequence.
struct CompletionTimes {
  std::vector<std::int32_t> entries;
  // Prefix sums of the published processing times, built by allocate_completion_times (and by
  // publish) for the fast kernels. They are used only while problem_data still refers to the
  // array they were built from; problem data changed in place must be published again.
  PrefixSumTables prefix_sums;
  // The kernel compute_makespan uses when the instance allows it; otherwise the reference one.
  MakespanKernel kernel = default_makespan_kernel();
  // Counts the builds of prefix_sums, so that remembered evaluations of older data are not used.
  std::int32_t prefix_sums_generation = 0;
  EvaluationMemory memory;
};

extern CompletionTimes completion_times;

// Gives completion_times room for n jobs on m machines, builds the prefix sums of the published
// processing times and empties the remembered evaluations; the driver calls it once per run,
// after publishing the instance.
void allocate_completion_times(int n, int m);

// Rebuilds the prefix sums of the published processing times for m machines.
void prepare_prefix_sums(int m);

// Gives the matrix and the prefix sums back at the end of a run.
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

// Objective k of the individual's sequence: 0 the makespan, 1 the maximum tardiness, any other
// index 0.
std::int32_t compute_objective(const Individual& individual, int k, int n, int m);

// Sets objectives 0 .. objective_count - 1 of `individual`, in increasing order so that the
// tardiness sees the individual's own completion times. Changes nothing else and counts nothing.
// With the fast kernels and at least two objectives, both come from one pass that keeps the
// completion times it needs in registers and does not write completion_times, which nothing
// observes: no caller reads completion_times after an evaluation, and compute_max_tardiness,
// its only reader, reads the rows that the compute_makespan before it wrote. Otherwise the
// objectives are computed one by one, as above.
void evaluate(Individual& individual, int n, int m);

// evaluate for a schedule that may share a prefix with the evaluation remembered in slot `hint`
// (none when negative): with the fast kernels it starts after the longest shared prefix that
// ends at a checkpoint, or copies the objectives when the whole sequence is shared. The
// objectives are exactly those of evaluate, and like evaluate's fast path it does not write
// completion_times. When the fast kernels do not apply this is evaluate. The evaluation
// becomes the last one.
void evaluate_remembered(Individual& individual, int hint, int n, int m);

// Keeps the last evaluation of evaluate_remembered in slot `slot` (0 .. 999), for a later
// schedule made from it.
void remember_last_evaluation(int slot);

// Asks the processor to fetch the start of the evaluation remembered in slot `slot`, which a
// child about to be made from that slot's schedule is compared with first.
void prefetch_remembered(int slot);

}  // namespace karvo
