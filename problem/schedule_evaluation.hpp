#pragma once

#include <cstdint>
#include <vector>

#include "engine/individual.hpp"

// Scratch matrix of the current run: completion_times[j * machine_count + k] is the completion
// time of job j on machine k under the most recently computed sequence.
struct CompletionTimes {
  std::vector<std::int32_t> entries;
};

extern CompletionTimes completion_times;

// Gives completion_times room for n jobs on m machines; the driver calls it once per run.
void allocate_completion_times(int n, int m);
// Gives the matrix back at the end of a run.
void release_completion_times();

// Makespan of the first n jobs of `sequence` on m machines, from the published problem data.
// Rewrites the completion_times rows of every job of the sequence; allocates nothing.
std::int32_t compute_makespan(const std::int32_t* sequence, int n, int m);

// Largest lateness on the last machine, or 0, read from completion_times as the last
// compute_makespan left them: it describes `sequence` only right after its own makespan.
std::int32_t compute_max_tardiness(const std::int32_t* sequence, int n, int m);

// Objective k of the individual's sequence: 0 the makespan, 1 the maximum tardiness, any other
// index 0.
std::int32_t compute_objective(const Individual& individual, int k, int n, int m);

// Sets objectives 0 .. objective_count - 1 of `individual`, in increasing order so that the
// tardiness sees the individual's own completion times. Changes nothing else and counts nothing.
void evaluate(Individual& individual, int n, int m);
