#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/variants.hpp"

namespace karvo {

// Taillard's acceleration of the insertion neighbourhood. For a partial sequence of k jobs and
// one job x to insert, with e the heads (completion times of the partial sequence's jobs from the
// front), q the tails (the longest path from a job's start on a machine to the end of the
// partial sequence) and f the completion times of the inserted job after the head of its
// position, the makespan of inserting at position i is
//   Cmax(i) = max over machines k of (f_i[k] + q_i[k]),
// q_i being the tail of the job at position i (none, the makespan f_i[m - 1], at position k):
// every path of the new sequence crosses the inserted job's row and leaves it at one machine.
//
// The maximum tardiness of every position comes the same way from the lateness tails, over the
// jobs S_i .. S_(k-1) from position i on:
//   g_i[k] = p[S_i][k] + max(g_(i+1)[k], k < m - 1 ? g_i[k + 1] : -d[S_i]),
// no g_k (none after the last job), the longest path from the start of S_i on machine k to the
// end of some later job S_j on the last machine less d[S_j]. Every path to the completion of a
// job after x crosses x's row, so the largest lateness of the jobs after x is max over k of
// (f_i[k] + g_i[k]), and the maximum tardiness of position i is
//   T(i) = max(0, lateness of the prefix S_0 .. S_(i-1), f_i[m - 1] - d[x], max_k f_i[k] + g_i[k]),
// the prefix's lateness from its heads. All k + 1 makespans cost O(k m), the work of about three
// evaluations (heads, tails and the inserted job), instead of the O(k^2 m) of evaluating each
// position; the tardiness adds the lateness tails and one sum per machine and position, about
// two evaluations more (bench/insertion_benchmark.cpp).
//
// The sums over the jobs (the total flowtime and the total, or total weighted, tardiness) have no
// such tails: a job after x changes its completion time by what the path through x adds to it,
// which depends on the job. They come from the unchanged prefix and the recomputed suffix: the
// heads are computed once, and with them the prefix's part of each sum; position i then takes
// the inserted job's row from the head of position i - 1 and the rows of S_i .. S_(k-1) from it,
// one pass of the evaluation kernel over k + 1 - i jobs that gives their completion times on the
// last machine. All k + 1 positions cost about (k + 1)(k + 2) / 2 jobs' rows, half of what
// evaluating each position in full costs.

// Per-instance sums of the vector form, built on first use for the published processing times.
// For every job, lane_count(m) entries each and in the lane order of the prefix-maximum kernels
// (see makespan_kernels.hpp): the inclusive and the exclusive prefix sums of its times over the
// machines in order, then the same over the machines in reverse order, the padding machines of
// time 0 first. In that order the reversed lanes of a job are the forward lanes backwards.
struct InsertionTables {
  const std::int32_t* source = nullptr;  // the processing times the sums were built from
  std::size_t source_size = 0;
  const std::int32_t* due_source = nullptr;  // and the due dates
  std::size_t due_source_size = 0;
  int machine_count = 0;
  std::int32_t generation = 0;  // completion_times.prefix_sums_generation when built; 0: none
  bool usable = false;          // no negative time, 1..100 machines, sums within 32 bits
  // The vector form's lateness tails are kept D = max(0, largest due date) above g, so that
  // they are never negative; they fit 32 bits when the sum of all processing times, D and the
  // magnitude of the smallest negative due date stay within 2^31 - 1 (always so for the data
  // the readers accept). Otherwise the tardiness takes the job-by-job form.
  bool tardiness_usable = false;
  std::int32_t due_offset = 0;  // D
  std::vector<std::int32_t> sums;
};

// The scratch of one insertion evaluation, owned by the caller and reused from call to call so
// that the evaluations allocate nothing once it has grown.
struct InsertionWorkspace {
  // Job by job: row p of the heads the completion times of position p - 1 (row 0 unused), row
  // p of the tails and of the lateness tails those of position p. The vector form keeps all
  // three in `heads`, in the rows of vector_insertion_pass (insertion_vectors.hpp).
  std::vector<std::int32_t> heads;
  std::vector<std::int32_t> tails;
  std::vector<std::int64_t> lateness_tails;
  std::vector<std::int32_t> prefix_tardiness;  // entry p: maximum tardiness of positions < p
  std::vector<std::int32_t> row;               // the inserted job's completion times
  bool vector_form = false;                    // the last evaluation ran the vector form
  // For the sums: the sequence of the position at hand, each position's finish times, the sums'
  // prefix values (one row of k + 1 per objective), and a second row of completion times.
  std::vector<std::int32_t> sequence;
  std::vector<std::int32_t> finish;
  std::vector<std::int64_t> prefix_values;
  std::vector<std::int32_t> next_row;
};

// Where evaluate_insertions writes the objectives of positions 0 .. k, one entry per position.
struct InsertionObjectives {
  std::int32_t* makespans = nullptr;      // needed
  std::int32_t* max_tardiness = nullptr;  // null when not wanted
  // The sums, each null when not wanted.
  std::int32_t* total_flowtime = nullptr;
  std::int32_t* total_tardiness = nullptr;
  std::int32_t* total_weighted_tardiness = nullptr;

  // The entries of `objective`.
  std::int32_t*& of(Objective objective);
  std::int32_t* of(Objective objective) const;
};

// Writes the makespan, and each other objective asked for, of the sequence that `job` inserted
// at position 0 .. k of the first k >= 0 jobs of `partial` gives, on m machines of the published
// problem data, exactly as evaluate gives them for a complete sequence (for a partial one, of
// the jobs it holds). Without a sum, the makespan and the maximum tardiness come from the heads
// and tails, in the vector form when the processor has AVX2, the evaluation kernel of
// completion_times is not the reference one and the times allow it (as for the prefix-maximum
// kernels; with the tardiness, when the due dates allow it too); otherwise the job-by-job loops,
// which take any times. With a sum, every objective asked for comes from the prefix and the
// recomputed suffix, by the evaluation kernel where it applies and the job-by-job loop
// otherwise.
void evaluate_insertions(InsertionWorkspace& work, const std::int32_t* partial, int k,
                         std::int32_t job, int m, const InsertionObjectives& objectives);

// Writes the first k jobs of `partial` with `job` at `position` into `sequence` (k + 1 jobs);
// the two may not overlap.
void insert_job(const std::int32_t* partial, int k, std::int32_t job, int position,
                std::int32_t* sequence);

// Whether the processor can run the vector form of the insertion (AVX2).
bool insertion_vectors_supported();

}  // namespace karvo
