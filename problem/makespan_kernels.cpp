#include "problem/makespan_kernels.hpp"

#include <algorithm>
#include <array>
#include <limits>
#include <numeric>
#include <utility>

#if defined(__x86_64__) || defined(__i386__)
#define KARVO_X86 1
#include <immintrin.h>
#else
#define KARVO_X86 0
#endif

namespace karvo {

#if KARVO_X86

// The kernel's source is compiled once per instruction set, in a region where every function
// gets that target.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("sse4.1"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("sse4.1")
#endif
namespace sse41 {
constexpr bool vex_encoding = false;
#include "problem/prefix_max_kernel.inc"
}  // namespace sse41
#if defined(__clang__)
#pragma clang attribute pop
#pragma clang attribute push(__attribute__((target("avx"))), apply_to = function)
#else
#pragma GCC pop_options
#pragma GCC push_options
#pragma GCC target("avx")
#endif
namespace avx {
constexpr bool vex_encoding = true;
#include "problem/prefix_max_kernel.inc"
}  // namespace avx
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#endif

bool kernel_supported(MakespanKernel kernel) {
#if KARVO_X86
  // The processor does not change while the program runs: ask it once.
  static const bool sse41 = (__builtin_cpu_init(), __builtin_cpu_supports("sse4.1"));
  static const bool avx = (__builtin_cpu_init(), __builtin_cpu_supports("avx"));
#else
  constexpr bool sse41 = false;
  constexpr bool avx = false;
#endif
  switch (kernel) {
    case MakespanKernel::reference:
      return true;
    case MakespanKernel::prefix_max_sse41:
      return sse41;
    case MakespanKernel::prefix_max_avx:
      return avx;
  }
  return false;
}

MakespanKernel default_makespan_kernel() {
#ifdef KARVO_REFERENCE_KERNEL
  return MakespanKernel::reference;
#else
  for (const MakespanKernel kernel :
       {MakespanKernel::prefix_max_avx, MakespanKernel::prefix_max_sse41}) {
    if (kernel_supported(kernel)) return kernel;
  }
  return MakespanKernel::reference;
#endif
}

bool prefix_max_supports(int m) {
  return m >= 1 && m <= prefix_max_machine_limit;
}

namespace {

// The times of few machines as the row kernel reads them, each in a 16-byte slot.
void build_spread_times(PrefixSumTables& tables, std::span<const std::int32_t> times, int m) {
  tables.sums.assign(times.size() * 4, 0);
  tables.sums.reserve(times.size() * 5 + 3);
  for (int j = 0; j < tables.job_count; ++j) {
    const std::int32_t* row = times.data() + static_cast<std::size_t>(j) * m;
    // Sums beyond 32 bits would make the reference kernel overflow as well; such data is left
    // to it.
    if (std::accumulate(row, row + m, std::int64_t{0}) > std::numeric_limits<std::int32_t>::max()) {
      tables.usable = false;
      tables.sums.clear();
      return;
    }
  }
  for (std::size_t cell = 0; cell < times.size(); ++cell) tables.sums[4 * cell] = times[cell];
  // Then the times themselves, and 3 entries more for the 16-byte reads of the last ones.
  tables.sums.insert(tables.sums.end(), times.begin(), times.end());
  tables.sums.insert(tables.sums.end(), 3, 0);
}

}  // namespace

void build_prefix_sums(PrefixSumTables& tables, std::span<const std::int32_t> times, int m) {
  tables.source = times.data();
  tables.source_size = times.size();
  tables.machine_count = m;
  tables.job_count = m > 0 ? static_cast<int>(times.size() / m) : 0;
  tables.usable = prefix_max_supports(m) && times.size() % m == 0 &&
                  std::none_of(times.begin(), times.end(), [](std::int32_t p) { return p < 0; });
  tables.sums.clear();
  if (!tables.usable) return;
  // The kernels work on lane_count(m) machines, the last ones padding of time 0 (the row
  // kernel only in its checkpoints, which keep one layout for every m). A padded machine is
  // exact: with non-negative times, the last real machine's completion times do not decrease
  // along a sequence, so a zero-time machine after it, which starts each job when both the job
  // is done on the machine before and the job before is done on it, completes each job exactly
  // when the last real machine does, and so does every further padded machine (by induction
  // along the sequence, then along the padding). The real machines' completion times do not
  // depend on the padding at all, since a machine's completion times depend only on the
  // machines before it; and the last padded machine, whose completion times the kernels take
  // for the makespan and the tardiness, equals machine m - 1.
  const int lanes = lane_count(m);
  if (m <= row_kernel_machine_limit) {
    build_spread_times(tables, times, m);
    return;
  }
  tables.sums.resize(static_cast<std::size_t>(tables.job_count) * 2 * lanes);
  for (int j = 0; j < tables.job_count; ++j) {
    std::int32_t* inclusive = tables.sums.data() + static_cast<std::size_t>(j) * 2 * lanes;
    std::int32_t* exclusive = inclusive + lanes;
    std::int64_t running = 0;
    for (int k = 0; k < lanes; ++k) {
      const int lane = lane_position(k, m);
      exclusive[lane] = static_cast<std::int32_t>(running);
      if (k < m) running += times[static_cast<std::size_t>(j) * m + k];
      // Sums beyond 32 bits would make the reference kernel overflow as well; such data is
      // left to it.
      if (running > std::numeric_limits<std::int32_t>::max()) {
        tables.usable = false;
        tables.sums.clear();
        return;
      }
      inclusive[lane] = static_cast<std::int32_t>(running);
    }
  }
}

std::int32_t run_prefix_max_kernel(MakespanKernel kernel, PrefixMaxPass& pass, int m,
                                   const PrefixSumTables& tables, std::int32_t* completion_rows) {
#if KARVO_X86
  const std::int32_t* sums = tables.sums.data();
  if (kernel == MakespanKernel::prefix_max_avx) {
    return avx::prefix_max_for(pass, m, sums, tables.source_size, completion_rows);
  }
  return sse41::prefix_max_for(pass, m, sums, tables.source_size, completion_rows);
#else
  (void)kernel, (void)pass, (void)m, (void)tables, (void)completion_rows;
  return 0;
#endif
}

}  // namespace karvo
