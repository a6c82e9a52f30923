#include "problem/remembered_evaluation.hpp"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/settings.hpp"
#include "problem/flowshop_instance.hpp"
#include "problem/schedule_evaluation.hpp"

namespace karvo {

// Slots of remembered evaluations: one per subproblem the population can hold.
constexpr int remembered_slots = 1000;

// Empties the memory and shapes its records for n jobs on m machines: a checkpoint after
// every 4th position, or fewer for long sequences so that a record stays within about 32
// checkpoints. The records of every slot are reserved, not written, so the memory of slots a
// run never uses is not touched.
void prepare_evaluation_memory(int n, int m) {
  EvaluationMemory& memory = completion_times.memory;
  memory.job_count = n;
  memory.machine_count = m;
  memory.interval = std::max(4, (n + 31) / 32);
  memory.with_finish = !default_pair_published();
  memory.stride = 3 + static_cast<std::size_t>(n) * (memory.with_finish ? 2 : 1) +
                  static_cast<std::size_t>(n / memory.interval) * (lane_count(m) + 1);
  memory.generation = completion_times.prefix_sums_generation;
  memory.due_dates = problem_data.due_dates;
  memory.records.clear();
  memory.records.reserve(memory.stride * (remembered_slots + 1));
  memory.records.resize(memory.stride, 0);
  memory.last_kept = false;
  memory.last_source = -1;
  memory.last_reused = 0;
}

namespace {

#if defined(__SSE2__)
// Bit l set where jobs l of the four at a and at b are equal.
inline int equal_lanes(const std::int32_t* a, const std::int32_t* b) {
  const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
  const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
  return _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(x, y)));
}
#endif

// Length of the common prefix of two sequences of n jobs.
int shared_prefix(const std::int32_t* a, const std::int32_t* b, int n) {
  int i = 0;
#if defined(__SSE2__)
  // Eight jobs a step while all match, the usual case for a child's first positions; the
  // first differing job is then found among the eight.
  for (; i + 8 <= n; i += 8) {
    const int low = equal_lanes(a + i, b + i);
    const int high = equal_lanes(a + i + 4, b + i + 4);
    if ((low & high) != 0xF) {
      return low != 0xF ? i + __builtin_ctz(~low) : i + 4 + __builtin_ctz(~high);
    }
  }
  for (; i + 4 <= n; i += 4) {
    const int equal = equal_lanes(a + i, b + i);
    if (equal != 0xF) return i + __builtin_ctz(~equal);
  }
#endif
  while (i < n && a[i] == b[i]) ++i;
  return i;
}

std::int32_t* record_of_slot(EvaluationMemory& memory, int slot) {
  return memory.records.data() + (static_cast<std::size_t>(slot) + 1) * memory.stride;
}

// The entries of a record before its checkpoints.
std::size_t head_size(const EvaluationMemory& memory) {
  return 3 + static_cast<std::size_t>(memory.job_count) * (memory.with_finish ? 2 : 1);
}

}  // namespace

void evaluate_remembered(Individual& individual, int hint, int n, int m) {
  EvaluationMemory& memory = completion_times.memory;
  const MakespanKernel kernel = completion_times.kernel;
  const bool usable = settings.preset.objective_count >= 2 && prefix_max_applies(kernel, n, m) &&
                      memory.job_count == n && memory.machine_count == m &&
                      memory.with_finish == !default_pair_published() &&
                      memory.generation == completion_times.prefix_sums_generation &&
                      memory.due_dates.data() == problem_data.due_dates.data() &&
                      memory.due_dates.size() == problem_data.due_dates.size() &&
                      memory.records.size() >= memory.stride && memory.stride > 0;
  if (!usable) {
    // No record: remembering this evaluation does nothing, and a slot keeps the record it
    // has, which stays true of its own sequence.
    evaluate(individual, n, m);
    memory.last_kept = false;
    return;
  }
  memory.last_kept = true;
  const int interval = memory.interval;
  const int lanes = lane_count(m);
  const int checkpoint_size = lanes + 1;
  const std::int32_t* sequence = individual.sequence.data();

  // The remembered evaluation of the hint, when there is one computed from the current data.
  const std::int32_t* from = nullptr;
  if (hint >= 0 && (static_cast<std::size_t>(hint) + 2) * memory.stride <= memory.records.size()) {
    from = record_of_slot(memory, hint);
    if (from[0] != memory.generation) from = nullptr;
  }
  const int shared = from != nullptr ? shared_prefix(sequence, from + 3, n) : 0;
  if (shared == n) {
    // The same sequence (a swap of a position with itself, or a crossover of equal parents).
    memory.last_source = hint;
    memory.last_reused = -1;
    set_objectives(individual, from[1], from[2]);
    return;
  }

  // Start after the last checkpoint within the shared prefix. The checkpoints before it stay in
  // the hint's record until the evaluation is remembered.
  const int reused = shared / interval;
  const int start = reused * interval;
  const std::size_t head = head_size(memory);
  std::int32_t* last = memory.records.data();
  last[0] = memory.generation;
  std::copy_n(sequence, n, last + 3);
  std::int32_t* finish = last + 3 + n;  // with_finish only
  std::int32_t* checkpoints = last + head;
  PrefixMaxPass pass;
  if (reused > 0) {
    pass.start_row = from + head + (reused - 1) * checkpoint_size;
    pass.start_tardiness = pass.start_row[lanes];
    if (memory.with_finish) std::copy_n(from + 3 + n, start, finish);
  }
  pass.sequence = sequence + start;
  pass.count = n - start;
  pass.due_dates = problem_data.due_dates.data();
  if (memory.with_finish) pass.finish_times = finish + start;
  pass.checkpoints = checkpoints + reused * checkpoint_size;
  pass.interval = interval;
  const std::int32_t makespan =
      run_prefix_max_kernel(kernel, pass, m, completion_times.prefix_sums, nullptr);
  if (memory.with_finish) {
    set_pair_objectives(individual, makespan, finish, n);
  } else {
    set_objectives(individual, makespan, pass.max_tardiness);
  }
  last[1] = individual.objectives[0];
  last[2] = individual.objectives[1];
  memory.last_source = reused > 0 ? hint : -1;
  memory.last_reused = reused;
}

void remember_last_evaluation(int slot) {
  EvaluationMemory& memory = completion_times.memory;
  const std::size_t stride = memory.stride;
  if (slot < 0 || !memory.last_kept) return;
  const std::size_t end = (static_cast<std::size_t>(slot) + 2) * stride;
  if (memory.records.size() < end) memory.records.resize(end, 0);
  std::int32_t* to = record_of_slot(memory, slot);
  const int source = memory.last_source;
  if (memory.last_reused < 0) {
    // A copy of the source's evaluation. The source's record is not written before the next
    // evaluation, since remembering writes only the evaluation it already holds.
    if (slot != source) std::copy_n(record_of_slot(memory, source), stride, to);
    return;
  }
  const int checkpoint_size = lane_count(memory.machine_count) + 1;
  const std::size_t head = head_size(memory);
  const std::size_t reused = static_cast<std::size_t>(memory.last_reused) * checkpoint_size;
  const std::int32_t* last = memory.records.data();
  // The source's first checkpoints are those of the last evaluation too, whether or not the
  // source has been given the last evaluation already.
  if (source >= 0 && slot != source) {
    std::copy_n(record_of_slot(memory, source) + head, reused, to + head);
  }
  std::copy_n(last, head, to);
  std::copy_n(last + head + reused, stride - head - reused, to + head + reused);
}

void forget_last_evaluation() {
  completion_times.memory.last_kept = false;
}

void prefetch_remembered(int slot) {
  const EvaluationMemory& memory = completion_times.memory;
  const std::size_t begin = (static_cast<std::size_t>(slot) + 1) * memory.stride;
  if (slot < 0 || begin + memory.stride > memory.records.size()) return;
  // The header and the start of the sequence, two cache lines.
  const std::int32_t* record = memory.records.data() + begin;
  __builtin_prefetch(record);
  __builtin_prefetch(record + 16);
}

}  // namespace karvo
