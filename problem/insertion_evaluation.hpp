#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace karvo {

// Taillard's acceleration of the insertion neighbourhood. For a partial sequence of k jobs and
// one job to insert, with e the heads (completion times of the partial sequence's jobs from the
// front), q the tails (the longest path from a job's start on a machine to the end of the
// partial sequence) and f the completion times of the inserted job after the head of its
// position, the makespan of inserting at position i is
//   Cmax(i) = max over machines k of (f_i[k] + q_i[k]),
// q_i being the tail of the job at position i (none, the makespan f_i[m - 1], at position k):
// every path of the new sequence crosses the inserted job's row and leaves it at one machine.
// All k + 1 makespans cost O(k m), the work of about three evaluations (heads, tails and the
// inserted job), instead of the O(k^2 m) of evaluating each position; the vector form takes
// about 1.6 times one evaluation of 100 jobs on 20 machines (bench/insertion_benchmark.cpp).
//
// The maximum tardiness of one position needs the completion times of every later job, so it
// is computed from the heads of the unchanged prefix (with the prefix's maximum tardiness) and
// a recomputed suffix: O((k - i) m).

// Per-instance sums of the vector form, built on first use for the published processing times.
// For every job, lane_count(m) entries each and in the lane order of the prefix-maximum kernels
// (see makespan_kernels.hpp): the inclusive and the exclusive prefix sums of its times over the
// machines in order, then the same over the machines in reverse order, the padding machines of
// time 0 first. In that order the reversed lanes of a job are the forward lanes backwards.
struct InsertionTables {
  const std::int32_t* source = nullptr;  // the processing times the sums were built from
  std::size_t source_size = 0;
  int machine_count = 0;
  std::int32_t generation = 0;  // completion_times.prefix_sums_generation when built; 0: none
  bool usable = false;          // no negative time, 1..100 machines, sums within 32 bits
  std::vector<std::int32_t> sums;
};

// The scratch of one insertion evaluation, owned by the caller and reused from call to call so
// that the evaluations allocate nothing once it has grown. It refers to the partial sequence
// it was given, which must stay unchanged while its tardiness is asked for.
struct InsertionWorkspace {
  // Job by job: row p of the heads the completion times of position p - 1 (row 0 unused), row
  // p of the tails those of position p. The vector form keeps both in `heads`, in the rows of
  // vector_heads_and_tails (insertion_vectors.hpp).
  std::vector<std::int32_t> heads;
  std::vector<std::int32_t> tails;
  std::vector<std::int32_t> prefix_tardiness;  // entry p: maximum tardiness of positions < p
  std::vector<std::int32_t> row;               // the inserted job's completion times
  std::vector<std::int32_t> suffix;            // the inserted job and the jobs after it
  const std::int32_t* partial = nullptr;
  int count = 0;
  std::int32_t job = 0;
  int machine_count = 0;
  bool vector_form = false;  // rows in lane order, from the vector kernels
  bool prefix_tardiness_ready = false;
};

// Writes into makespans[0 .. k] the makespan of the sequence that `job` inserted at position
// 0 .. k of the first k >= 0 jobs of `partial` gives, on m machines of the published problem
// data, exactly as compute_makespan gives it. Keeps the heads for insertion_max_tardiness. Uses
// the vector form when the processor has AVX2, the evaluation kernel of completion_times is not
// the reference one and the times allow it (as for the prefix-maximum kernels); otherwise the
// job-by-job loops, which take any times.
void evaluate_insertions(InsertionWorkspace& work, const std::int32_t* partial, int k,
                         std::int32_t job, int m, std::int32_t* makespans);

// The maximum tardiness of the sequence of the last evaluate_insertions with its job at
// `position` (0 .. k), exactly as compute_max_tardiness gives it after compute_makespan.
std::int32_t insertion_max_tardiness(InsertionWorkspace& work, int position);

// Writes the first k jobs of `partial` with `job` at `position` into `sequence` (k + 1 jobs);
// the two may not overlap.
void insert_job(const std::int32_t* partial, int k, std::int32_t job, int position,
                std::int32_t* sequence);

// Whether the processor can run the vector form of the insertion (AVX2).
bool insertion_vectors_supported();

}  // namespace karvo
