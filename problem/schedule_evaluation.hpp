#pragma once

#include <cstdint>
#include <vector>

#include "engine/individual.hpp"
#include "problem/makespan_kernels.hpp"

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
};

extern CompletionTimes completion_times;

// Gives completion_times room for n jobs on m machines and builds the prefix sums of the
// published processing times; the driver calls it once per run, after publishing the instance.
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
void evaluate(Individual& individual, int n, int m);
