#include "problem/insertion_evaluation.hpp"

#include <algorithm>
#include <array>
#include <limits>
#include <numeric>
#include <span>

#include "problem/flowshop_instance.hpp"
#include "problem/insertion_vectors.hpp"
#include "problem/makespan_kernels.hpp"
#include "problem/objective_values.hpp"
#include "problem/schedule_evaluation.hpp"

namespace karvo {

bool insertion_vectors_supported() {
#if defined(__x86_64__) || defined(__i386__)
  static const bool avx2 = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
  return avx2;
#else
  return false;
#endif
}

void insert_job(const std::int32_t* partial, int k, std::int32_t job, int position,
                std::int32_t* sequence) {
  std::copy_n(partial, position, sequence);
  sequence[position] = job;
  std::copy(partial + position, partial + k, sequence + position + 1);
}

namespace {

// Fills the four lane-order sums of one job: forward inclusive and exclusive, then reversed
// inclusive and exclusive (see InsertionTables). False when a sum leaves 32 bits.
bool fill_job_sums(const std::int32_t* times, int m, std::int32_t* row) {
  const int lanes = lane_count(m);
  for (int direction = 0; direction < 2; ++direction) {
    std::int32_t* inclusive = row + 2 * direction * lanes;
    std::int32_t* exclusive = inclusive + lanes;
    std::int64_t running = 0;
    for (int k = 0; k < lanes; ++k) {
      // Forward machine k; in reverse, machine lanes - 1 - k, the padding coming first.
      const int machine = direction == 0 ? k : lanes - 1 - k;
      const int lane = lane_position(k, m);
      exclusive[lane] = static_cast<std::int32_t>(running);
      if (machine < m) running += times[machine];
      if (running > std::numeric_limits<std::int32_t>::max()) return false;
      inclusive[lane] = static_cast<std::int32_t>(running);
    }
  }
  return true;
}

// The offset D of the lateness tails and whether they fit 32 bits (see InsertionTables).
void prepare_due_offset(InsertionTables& tables, std::span<const std::int32_t> times,
                        std::span<const std::int32_t> due_dates) {
  std::int64_t largest = 0;
  std::int64_t smallest = 0;
  for (const std::int32_t d : due_dates) {
    largest = std::max<std::int64_t>(largest, d);
    smallest = std::min<std::int64_t>(smallest, d);
  }
  const std::int64_t total = std::accumulate(times.begin(), times.end(), std::int64_t{0});
  tables.tardiness_usable = total + largest - smallest <= std::numeric_limits<std::int32_t>::max();
  tables.due_offset = tables.tardiness_usable ? static_cast<std::int32_t>(largest) : 0;
}

// The tables of the published processing times and due dates for m machines, built when
// missing or made from other data.
const InsertionTables& prepared_tables(int m) {
  InsertionTables& tables = completion_times.insertion_tables;
  const std::span<const std::int32_t> times = problem_data.processing_times;
  const std::span<const std::int32_t> due_dates = problem_data.due_dates;
  if (tables.generation == completion_times.prefix_sums_generation && tables.generation != 0 &&
      tables.source == times.data() && tables.source_size == times.size() &&
      tables.due_source == due_dates.data() && tables.due_source_size == due_dates.size() &&
      tables.machine_count == m) {
    return tables;
  }
  tables.source = times.data();
  tables.source_size = times.size();
  tables.due_source = due_dates.data();
  tables.due_source_size = due_dates.size();
  tables.machine_count = m;
  tables.generation = completion_times.prefix_sums_generation;
  tables.sums.clear();
  tables.tardiness_usable = false;
  tables.usable = prefix_max_supports(m) && times.size() % m == 0 &&
                  std::none_of(times.begin(), times.end(), [](std::int32_t p) { return p < 0; });
  if (!tables.usable) return tables;
  const std::size_t jobs = times.size() / m;
  const std::size_t row = 4 * static_cast<std::size_t>(lane_count(m));
  tables.sums.resize(jobs * row);
  for (std::size_t j = 0; j < jobs; ++j) {
    if (!fill_job_sums(times.data() + j * m, m, tables.sums.data() + j * row)) {
      tables.usable = false;
      tables.sums.clear();
      return tables;
    }
  }
  prepare_due_offset(tables, times, due_dates);
  return tables;
}

// Whether the vector form applies: AVX2, a fast evaluation kernel and usable tables, for the
// tardiness usable due dates too.
bool vector_form_applies(int m, bool with_tardiness) {
  const MakespanKernel kernel = completion_times.kernel;
  if (kernel == MakespanKernel::reference || !insertion_vectors_supported() ||
      !prefix_max_applies(kernel, 1, m)) {
    return false;
  }
  const InsertionTables& tables = prepared_tables(m);
  return tables.usable && (!with_tardiness || tables.tardiness_usable);
}

// The job-by-job form, in machine order, for any times: heads row p + 1 for position p, tails
// row p for position p.
void scalar_heads_and_tails(InsertionWorkspace& work, const std::int32_t* partial, int k, int m) {
  const std::int32_t* times = problem_data.processing_times.data();
  std::int32_t* heads = work.heads.data();
  for (int p = 0; p < k; ++p) {
    const std::int32_t* t = times + static_cast<std::ptrdiff_t>(partial[p]) * m;
    std::int32_t* row = heads + static_cast<std::ptrdiff_t>(p + 1) * m;
    if (p == 0) {
      row[0] = t[0];
      for (int j = 1; j < m; ++j) row[j] = row[j - 1] + t[j];
    } else {
      const std::int32_t* before = row - m;
      row[0] = before[0] + t[0];
      for (int j = 1; j < m; ++j) row[j] = std::max(row[j - 1], before[j]) + t[j];
    }
  }
  std::int32_t* tails = work.tails.data();
  for (int p = k - 1; p >= 0; --p) {
    const std::int32_t* t = times + static_cast<std::ptrdiff_t>(partial[p]) * m;
    std::int32_t* row = tails + static_cast<std::ptrdiff_t>(p) * m;
    if (p == k - 1) {
      row[m - 1] = t[m - 1];
      for (int j = m - 2; j >= 0; --j) row[j] = row[j + 1] + t[j];
    } else {
      const std::int32_t* after = row + m;
      row[m - 1] = after[m - 1] + t[m - 1];
      for (int j = m - 2; j >= 0; --j) row[j] = std::max(row[j + 1], after[j]) + t[j];
    }
  }
}

// The lateness tails in machine order, row p for position p, in 64 bits, which hold every sum
// of 32-bit times and due dates.
void scalar_lateness_tails(InsertionWorkspace& work, const std::int32_t* partial, int k, int m) {
  const std::int32_t* times = problem_data.processing_times.data();
  const std::int32_t* due = problem_data.due_dates.data();
  std::int64_t* tails = work.lateness_tails.data();
  for (int p = k - 1; p >= 0; --p) {
    const std::int32_t* t = times + static_cast<std::ptrdiff_t>(partial[p]) * m;
    std::int64_t* row = tails + static_cast<std::ptrdiff_t>(p) * m;
    const std::int64_t own = -std::int64_t{due[partial[p]]};
    if (p == k - 1) {
      row[m - 1] = t[m - 1] + own;
      for (int j = m - 2; j >= 0; --j) row[j] = row[j + 1] + t[j];
    } else {
      const std::int64_t* after = row + m;
      row[m - 1] = t[m - 1] + std::max(after[m - 1], own);
      for (int j = m - 2; j >= 0; --j) row[j] = t[j] + std::max(row[j + 1], after[j]);
    }
  }
}

// The maximum tardiness of the jobs before each position, from the heads: entry p for the
// positions before p.
void scalar_prefix_tardiness(InsertionWorkspace& work, const std::int32_t* partial, int k, int m) {
  const std::int32_t* due = problem_data.due_dates.data();
  std::int64_t worst = 0;
  work.prefix_tardiness[0] = 0;
  for (int p = 0; p < k; ++p) {
    const std::int32_t finish = work.heads[static_cast<std::size_t>(p + 1) * m + m - 1];
    worst = std::max(worst, std::int64_t{finish} - due[partial[p]]);
    work.prefix_tardiness[p + 1] = static_cast<std::int32_t>(worst);
  }
}

// The inserted job's completion times in machine order at `position`, after the head row of
// the position before (none at position 0).
void scalar_inserted_row(const InsertionWorkspace& work, std::int32_t job, int position, int m,
                         std::int32_t* row) {
  const std::int32_t* t =
      problem_data.processing_times.data() + static_cast<std::ptrdiff_t>(job) * m;
  if (position == 0) {
    row[0] = t[0];
    for (int j = 1; j < m; ++j) row[j] = row[j - 1] + t[j];
    return;
  }
  const std::int32_t* before = work.heads.data() + static_cast<std::ptrdiff_t>(position) * m;
  row[0] = before[0] + t[0];
  for (int j = 1; j < m; ++j) row[j] = std::max(row[j - 1], before[j]) + t[j];
}

void scalar_objectives(InsertionWorkspace& work, int k, std::int32_t job, int m,
                       const InsertionObjectives& objectives) {
  std::int32_t* row = work.row.data();
  for (int p = 0; p <= k; ++p) {
    scalar_inserted_row(work, job, p, m, row);
    if (p == k) {
      objectives.makespans[p] = row[m - 1];
    } else {
      const std::int32_t* tail = work.tails.data() + static_cast<std::ptrdiff_t>(p) * m;
      std::int32_t makespan = row[0] + tail[0];
      for (int j = 1; j < m; ++j) makespan = std::max(makespan, row[j] + tail[j]);
      objectives.makespans[p] = makespan;
    }
    if (objectives.max_tardiness == nullptr) continue;
    const std::int32_t due = problem_data.due_dates[job];
    std::int64_t late =
        std::max<std::int64_t>(work.prefix_tardiness[p], row[m - 1] - std::int64_t{due});
    const std::int64_t* lateness = work.lateness_tails.data() + static_cast<std::ptrdiff_t>(p) * m;
    for (int j = 0; p < k && j < m; ++j) late = std::max(late, row[j] + lateness[j]);
    objectives.max_tardiness[p] = static_cast<std::int32_t>(late);
  }
}

template <typename Entry>
void grow(std::vector<Entry>& entries, std::size_t size) {
  if (entries.size() < size) entries.resize(size);
}

void scalar_insertions(InsertionWorkspace& work, const std::int32_t* partial, int k,
                       std::int32_t job, int m, const InsertionObjectives& objectives) {
  const std::size_t cells = (static_cast<std::size_t>(k) + 1) * m;
  grow(work.heads, cells);
  grow(work.tails, cells);
  grow(work.row, static_cast<std::size_t>(m));
  scalar_heads_and_tails(work, partial, k, m);
  if (objectives.max_tardiness != nullptr) {
    grow(work.lateness_tails, cells);
    grow(work.prefix_tardiness, static_cast<std::size_t>(k) + 1);
    scalar_lateness_tails(work, partial, k, m);
    scalar_prefix_tardiness(work, partial, k, m);
  }
  scalar_objectives(work, k, job, m, objectives);
}

void vector_insertions(InsertionWorkspace& work, const std::int32_t* partial, int k,
                       std::int32_t job, int m, const InsertionObjectives& objectives) {
  const InsertionTables& tables = completion_times.insertion_tables;
  const bool with_tardiness = objectives.max_tardiness != nullptr;
  if (k == 0) {
    // The job alone: the sum of its times, the last forward inclusive sum.
    const std::int32_t total =
        tables.sums[static_cast<std::ptrdiff_t>(job) * 4 * lane_count(m) + lane_count(m) - 1];
    objectives.makespans[0] = total;
    if (with_tardiness) {
      const std::int32_t due = problem_data.due_dates[job];
      objectives.max_tardiness[0] = due < total ? total - due : 0;
    }
    return;
  }
  const std::size_t width = vector_row_width(m, with_tardiness);
  grow(work.heads, (static_cast<std::size_t>(k) + 1) * width);
  grow(work.prefix_tardiness, static_cast<std::size_t>(k) + 1);
  // Row 0: nothing before the first position, nothing after the last; zeros are exact for
  // non-negative times and for the offset lateness tails.
  std::fill_n(work.heads.begin(), width, 0);
  VectorInsertionPass pass;
  pass.partial = partial;
  pass.count = k;
  pass.machine_count = m;
  pass.sums = tables.sums.data();
  pass.job = job;
  pass.rows = work.heads.data();
  pass.makespans = objectives.makespans;
  if (with_tardiness) {
    pass.due_dates = problem_data.due_dates.data();
    pass.due_offset = tables.due_offset;
    pass.prefix_tardiness = work.prefix_tardiness.data();
    pass.max_tardiness = objectives.max_tardiness;
  }
  vector_insertion_pass(pass);
}

// The objectives the suffix passes fold, each from its prefix value.
constexpr std::array<Objective, 4> folded_objectives{
    Objective::maximum_tardiness, Objective::total_flowtime, Objective::total_tardiness,
    Objective::total_weighted_tardiness};

bool asks_for_sums(const InsertionObjectives& objectives) {
  return objectives.total_flowtime != nullptr || objectives.total_tardiness != nullptr ||
         objectives.total_weighted_tardiness != nullptr;
}

// The completion times of the first k jobs of `partial`, job by job and in machine order, row p
// for position p, with each one's finish time on the last machine.
void scalar_heads(InsertionWorkspace& work, const std::int32_t* partial, int k, int m,
                  std::int32_t* finish) {
  const std::int32_t* times = problem_data.processing_times.data();
  for (int p = 0; p < k; ++p) {
    const std::int32_t* t = times + static_cast<std::ptrdiff_t>(partial[p]) * m;
    std::int32_t* row = work.heads.data() + static_cast<std::ptrdiff_t>(p) * m;
    const std::int32_t* before = p > 0 ? row - m : nullptr;
    row[0] = (before != nullptr ? before[0] : 0) + t[0];
    for (int j = 1; j < m; ++j) {
      row[j] = (before != nullptr ? std::max(row[j - 1], before[j]) : row[j - 1]) + t[j];
    }
    finish[p] = row[m - 1];
  }
}

// The finish times of the `count` jobs of `sequence` after the completion row `start` (machine
// order; null for none), by the job-by-job recurrence; returns the last one.
std::int32_t scalar_suffix(InsertionWorkspace& work, const std::int32_t* sequence, int count,
                           const std::int32_t* start, int m, std::int32_t* finish) {
  const std::int32_t* times = problem_data.processing_times.data();
  std::int32_t* row = work.row.data();
  std::int32_t* next = work.next_row.data();
  if (start != nullptr) {
    std::copy_n(start, m, row);
  } else {
    std::fill_n(row, m, 0);
  }
  for (int i = 0; i < count; ++i) {
    const std::int32_t* t = times + static_cast<std::ptrdiff_t>(sequence[i]) * m;
    // Without a row before, max(0, C[k - 1]) would be wrong for negative times: the first job's
    // recurrence has no job before it.
    const bool first = start == nullptr && i == 0;
    next[0] = (first ? 0 : row[0]) + t[0];
    for (int j = 1; j < m; ++j)
      next[j] = (first ? next[j - 1] : std::max(next[j - 1], row[j])) + t[j];
    finish[i] = next[m - 1];
    std::swap(row, next);
  }
  return row[m - 1];
}

// Every objective asked for, of every position, from the prefix and the recomputed suffix (see
// insertion_evaluation.hpp).
void suffix_insertions(InsertionWorkspace& work, const std::int32_t* partial, int k,
                       std::int32_t job, int m, const InsertionObjectives& objectives) {
  const MakespanKernel kernel = completion_times.kernel;
  const bool fast = prefix_max_applies(kernel, 1, m);
  const std::size_t positions = static_cast<std::size_t>(k) + 1;
  const std::size_t head_width = fast ? static_cast<std::size_t>(lane_count(m)) + 1 : m;
  grow(work.heads, positions * head_width);
  grow(work.finish, 2 * positions);
  grow(work.sequence, positions);
  grow(work.row, static_cast<std::size_t>(m));
  grow(work.next_row, static_cast<std::size_t>(m));
  std::int32_t* prefix_finish = work.finish.data();
  std::int32_t* finish = prefix_finish + positions;
  std::int32_t* heads = work.heads.data();
  if (fast && k > 0) {
    PrefixMaxPass pass;
    pass.sequence = partial;
    pass.count = k;
    pass.due_dates = problem_data.due_dates.data();
    pass.finish_times = prefix_finish;
    pass.checkpoints = heads;
    pass.interval = 1;
    run_prefix_max_kernel(kernel, pass, m, completion_times.prefix_sums, nullptr);
  } else if (k > 0) {
    scalar_heads(work, partial, k, m, prefix_finish);
  }
  // The prefix value of each folded objective asked for, before each position.
  grow(work.prefix_values, folded_objectives.size() * positions);
  for (std::size_t f = 0; f < folded_objectives.size(); ++f) {
    if (objectives.of(folded_objectives[f]) == nullptr) continue;
    std::int64_t* prefix = work.prefix_values.data() + f * positions;
    prefix[0] = 0;
    for (int r = 0; r < k; ++r) {
      prefix[r + 1] =
          continued_objective(folded_objectives[f], prefix[r], partial + r, prefix_finish + r, 1);
    }
  }
  std::int32_t* sequence = work.sequence.data();
  sequence[0] = job;
  std::copy_n(partial, k, sequence + 1);
  for (int i = 0; i <= k; ++i) {
    if (i > 0) {
      sequence[i - 1] = partial[i - 1];
      sequence[i] = job;
    }
    const int count = k + 1 - i;
    const std::int32_t* start =
        i > 0 ? heads + static_cast<std::ptrdiff_t>(i - 1) * head_width : nullptr;
    std::int32_t makespan = 0;
    if (fast) {
      PrefixMaxPass pass;
      pass.sequence = sequence + i;
      pass.count = count;
      pass.start_row = start;
      pass.finish_times = finish;
      makespan = run_prefix_max_kernel(kernel, pass, m, completion_times.prefix_sums, nullptr);
    } else {
      makespan = scalar_suffix(work, sequence + i, count, start, m, finish);
    }
    objectives.makespans[i] = makespan;
    for (std::size_t f = 0; f < folded_objectives.size(); ++f) {
      std::int32_t* out = objectives.of(folded_objectives[f]);
      if (out == nullptr) continue;
      const std::int64_t before = work.prefix_values[f * positions + i];
      out[i] = as_objective_value(
          continued_objective(folded_objectives[f], before, sequence + i, finish, count));
    }
  }
}

}  // namespace

std::int32_t*& InsertionObjectives::of(Objective objective) {
  switch (objective) {
    case Objective::makespan:
      return makespans;
    case Objective::total_flowtime:
      return total_flowtime;
    case Objective::maximum_tardiness:
      return max_tardiness;
    case Objective::total_tardiness:
      return total_tardiness;
    case Objective::total_weighted_tardiness:
      return total_weighted_tardiness;
  }
  return makespans;
}

std::int32_t* InsertionObjectives::of(Objective objective) const {
  return const_cast<InsertionObjectives&>(*this).of(objective);
}

void evaluate_insertions(InsertionWorkspace& work, const std::int32_t* partial, int k,
                         std::int32_t job, int m, const InsertionObjectives& objectives) {
  if (asks_for_sums(objectives)) {
    work.vector_form = false;
    suffix_insertions(work, partial, k, job, m, objectives);
    return;
  }
  work.vector_form = vector_form_applies(m, objectives.max_tardiness != nullptr);
  if (work.vector_form) {
    vector_insertions(work, partial, k, job, m, objectives);
  } else {
    scalar_insertions(work, partial, k, job, m, objectives);
  }
}

}  // namespace karvo
