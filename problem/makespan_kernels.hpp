#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace karvo {

// The ways of computing the completion times of a sequence. They give the same completion
// times for every sequence they accept. How the prefix-maximum kernels compute them is
// explained in prefix_max_kernel.inc, beside the kernel; instances with a negative time keep
// the reference kernel, because the kernel's shifts bring in zeros that only non-negative
// completion times dominate. The kernels pad the machines with machines of time 0 to a
// multiple of 4 (lane_count); for a few machines (up to 13), where the fixed work per job of
// the vector form dominates, they run the job-by-job loop with the completion times in
// registers instead, keeping its checkpoints in the same lane order.
enum class MakespanKernel {
  reference,         // the job-by-job, machine-by-machine loop
  prefix_max_sse41,  // prefix maximum in 4-lane vectors, SSE4.1 encoding
  prefix_max_avx,    // the same in the VEX encoding of AVX (three-operand, unaligned operands)
};

// Whether this processor can run the kernel.
bool kernel_supported(MakespanKernel kernel);

// The fastest kernel this processor supports (the reference one in a build configured with
// KARVO_REFERENCE_KERNEL).
MakespanKernel default_makespan_kernel();

// The largest machine count the prefix-maximum kernels handle.
inline constexpr int prefix_max_machine_limit = 100;
static_assert(prefix_max_machine_limit % 4 == 0, "the kernels are instantiated per 4 machines");

// Up to this many machines the prefix-maximum kernels run the job-by-job loop in registers
// (see prefix_max_kernel.inc).
inline constexpr int row_kernel_machine_limit = 13;

// Whether the prefix-maximum kernels handle m machines: 1 .. prefix_max_machine_limit.
bool prefix_max_supports(int m);

// Entries of one job's completion times in lane order: m rounded up to a multiple of 4. The
// machines m .. lane_count(m) - 1 are padding, machines of time 0 after the last one.
constexpr int lane_count(int m) {
  return (m + 3) / 4 * 4;
}

// Where machine k (0 <= k < lane_count(m)) sits in the lane order of the prefix-maximum
// kernels: with B = lane_count(m) / 4, machine L * B + v is entry 4 * v + L, lane L of vector
// v. The last padded machine stays at lane_count(m) - 1; it completes when machine m - 1 does.
constexpr int lane_position(int k, int m) {
  const int segment = lane_count(m) / 4;
  return 4 * (k % segment) + k / segment;
}

// Per-job prefix sums of one set of processing times, computed once per instance for the
// prefix-maximum kernels. With M = lane_count(m), row j holds the M inclusive sums
// S_j[0 .. M - 1], then the M exclusive sums S_j[-1 .. M - 2] (S_j[-1] = 0), each in lane
// order, of the times padded with zeros.
struct PrefixSumTables {
  const std::int32_t* source = nullptr;  // the processing times the sums were built from
  std::size_t source_size = 0;
  int job_count = 0;
  int machine_count = 0;
  bool usable = false;  // no negative time and a machine count the kernels handle
  // Up to row_kernel_machine_limit machines, in place of the sums, the times themselves, each
  // in lane 0 of a 16-byte slot of its own (the other lanes 0): slot j * m + k holds the time
  // of job j on machine k.
  std::vector<std::int32_t> sums;
};

// Builds the tables of `times` (job_count rows of m entries). Tables of negative times, or of a
// machine count the kernels do not handle, are left unusable.
void build_prefix_sums(PrefixSumTables& tables, std::span<const std::int32_t> times, int m);

// One pass of a prefix-maximum kernel over `count` >= 1 jobs of a sequence, which may be the
// rest of a sequence whose first positions were scheduled before.
struct PrefixMaxPass {
  const std::int32_t* sequence = nullptr;  // the jobs of the pass, in order
  int count = 0;
  // Completion times of the job before, lane_count(m) entries in lane order (as a checkpoint
  // holds them), or null.
  const std::int32_t* start_row = nullptr;
  std::int32_t start_tardiness = 0;  // maximum tardiness of the jobs before, or 0
  // With due dates, max_tardiness receives the largest C[m - 1] - due_dates[job] over the
  // pass and start_tardiness: the maximum tardiness of the whole sequence.
  const std::int32_t* due_dates = nullptr;
  std::int32_t max_tardiness = 0;
  // When set, receives the completion time on the last machine of each job of the pass, `count`
  // entries in the pass's order.
  std::int32_t* finish_times = nullptr;
  // With due dates and checkpoints: after every `interval`-th job of the pass, its
  // lane_count(m) completion times in lane order and the maximum tardiness so far are stored
  // there, lane_count(m) + 1 entries per checkpoint.
  std::int32_t* checkpoints = nullptr;
  int interval = 0;
};

// Runs a prefix-maximum kernel: rewrites completion_rows[j * m .. j * m + m - 1], in machine
// order and for the m machines only, for every job j of the pass (unless completion_rows is
// null; a pass that writes them computes nothing else) and returns the completion time of its
// last job on the last machine. The caller makes
// sure that `kernel` is a prefix-maximum kernel the processor supports and that the tables are
// usable, built for m machines and cover every job of the pass.
std::int32_t run_prefix_max_kernel(MakespanKernel kernel, PrefixMaxPass& pass, int m,
                                   const PrefixSumTables& tables, std::int32_t* completion_rows);

}  // namespace karvo
