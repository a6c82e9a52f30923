#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/process_state.hpp"

namespace karvo {

// One permutation flow-shop instance: processing times job by job, then due dates and weights.
struct FlowshopInstance {
  // processing_times[j * machine_count + k]: time of job j on machine k.
  std::vector<std::int32_t> processing_times;
  std::vector<std::int32_t> due_dates;
  // The weights of the total weighted tardiness, one per job (a record without them, as the two
  // programs' reader fills it, has none: every weight is then 1).
  std::vector<std::int32_t> weights;
  // Whether the weights came with the data (a file that lists them) rather than from a rule (1
  // for a file without them, Taillard's generator for a built-in instance); only weights that
  // came with the data are part of the instance's checksum.
  bool weights_given = false;
  std::int32_t job_count = 0;
  std::int32_t machine_count = 0;

  // Fills the record from "instances/<n>job20machine_instance.dat": n * m processing times in
  // row order, then n due dates, as a stream of decimal integers separated by any white space;
  // anything after them is ignored. Reading stops for good at the first token that is not an
  // optionally signed decimal integer ("12.5" yields 12, then stops). Entries not supplied are 0.
  //
  // A missing, short or malformed file, a value beyond 32 bits, or an instance whose times are
  // large enough to overflow 32-bit completion times is reported on standard error in one line;
  // an instance that is too large, even when read only in part, is then emptied to zeros as if
  // the file were missing. Returns true when the file supplied a sound instance.
  bool load(std::int32_t n, std::int32_t m);
};

// The problem data of the current run, published by the driver after each load. It refers to
// the arrays of the one FlowshopInstance and owns nothing.
struct ProblemData {
  std::span<const std::int32_t> processing_times;  // job_count rows of machine_count entries
  std::span<const std::int32_t> due_dates;
  std::span<const std::int32_t> weights;  // one per job: the instance's, or 1 when it has none
};

extern ProcessWide<ProblemData> problem_data;

// Points problem_data at the instance's arrays (its weights, or 1 for each job when it has none),
// building nothing.
void point_problem_data_at(const FlowshopInstance& instance);

// Points problem_data at the instance's arrays and builds the prefix sums the fast evaluation
// kernels read (see schedule_evaluation.hpp).
void publish(const FlowshopInstance& instance);

}  // namespace karvo
