#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "records/individual.hpp"

namespace karvo {

// Evaluations kept for reuse by evaluate_remembered: record s + 1 holds the one remembered in
// slot s. A record is: the generation of the prefix sums it was computed with (0: empty), its
// two objectives, the n jobs of its sequence, for another pair than the makespan and the maximum
// tardiness the n positions' completion times on the last machine, then, after every
// `interval`-th position, the lane_count(m) completion times of that position's job in lane
// order (padding included) and the maximum tardiness of the positions so far. A record is a fact
// about its own sequence, whichever slot holds it, so a record that no longer matches a
// subproblem's schedule only saves less work.
//
// The last evaluation, when it was kept (last_kept), is record 0, less what it shares with the
// record it started from: with last_reused >= 0 its first last_reused checkpoints are those of
// slot last_source; with last_reused < 0 it is the evaluation of slot last_source, and record
// 0 is not written.
struct EvaluationMemory {
  int job_count = 0;
  int machine_count = 0;
  int interval = 0;
  std::size_t stride = 0;    // entries per record
  bool with_finish = false;  // whether the records hold the finish times
  std::int32_t generation = 0;
  std::span<const std::int32_t> due_dates;  // the due dates the tardiness values are of
  std::vector<std::int32_t> records;
  bool last_kept = false;
  int last_source = -1;
  int last_reused = 0;
};

// Empties the memory and shapes its records for n jobs on m machines; allocate_completion_times
// calls it once per run.
void prepare_evaluation_memory(int n, int m);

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

// Lets the remember_last_evaluation calls that follow keep nothing, until the next
// evaluate_remembered: for a schedule changed after its evaluation, whose record would not be
// the one of the schedule a slot then holds.
void forget_last_evaluation();

// Asks the processor to fetch the start of the evaluation remembered in slot `slot`, which a
// child about to be made from that slot's schedule is compared with first.
void prefetch_remembered(int slot);

}  // namespace karvo
