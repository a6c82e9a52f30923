#include "problem/insertion_evaluation.hpp"

#include <algorithm>
#include <limits>

#include "problem/flowshop_instance.hpp"
#include "problem/insertion_vectors.hpp"
#include "problem/makespan_kernels.hpp"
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

// The tables of the published processing times for m machines, built when missing or made
// from other data.
const InsertionTables& prepared_tables(int m) {
  InsertionTables& tables = completion_times.insertion_tables;
  const std::span<const std::int32_t> times = problem_data.processing_times;
  if (tables.generation == completion_times.prefix_sums_generation && tables.generation != 0 &&
      tables.source == times.data() && tables.source_size == times.size() &&
      tables.machine_count == m) {
    return tables;
  }
  tables.source = times.data();
  tables.source_size = times.size();
  tables.machine_count = m;
  tables.generation = completion_times.prefix_sums_generation;
  tables.sums.clear();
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
  return tables;
}

// Whether the vector form applies: AVX2, a fast evaluation kernel (also for the suffixes of the
// tardiness) and usable tables.
bool vector_form_applies(int m) {
  const MakespanKernel kernel = completion_times.kernel;
  return kernel != MakespanKernel::reference && insertion_vectors_supported() &&
         prefix_max_applies(kernel, 1, m) && prepared_tables(m).usable;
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

// The inserted job's completion times in machine order at `position`, after the head row of
// the position before (none at position 0).
void scalar_inserted_row(const InsertionWorkspace& work, int position, std::int32_t* row) {
  const int m = work.machine_count;
  const std::int32_t* t =
      problem_data.processing_times.data() + static_cast<std::ptrdiff_t>(work.job) * m;
  if (position == 0) {
    row[0] = t[0];
    for (int j = 1; j < m; ++j) row[j] = row[j - 1] + t[j];
    return;
  }
  const std::int32_t* before = work.heads.data() + static_cast<std::ptrdiff_t>(position) * m;
  row[0] = before[0] + t[0];
  for (int j = 1; j < m; ++j) row[j] = std::max(row[j - 1], before[j]) + t[j];
}

void scalar_makespans(InsertionWorkspace& work, std::int32_t* makespans) {
  const int m = work.machine_count;
  const int k = work.count;
  std::int32_t* row = work.row.data();
  for (int p = 0; p <= k; ++p) {
    scalar_inserted_row(work, p, row);
    if (p == k) {
      makespans[p] = row[m - 1];
      continue;
    }
    const std::int32_t* tail = work.tails.data() + static_cast<std::ptrdiff_t>(p) * m;
    std::int32_t best = row[0] + tail[0];
    for (int j = 1; j < m; ++j) best = std::max(best, row[j] + tail[j]);
    makespans[p] = best;
  }
}

// Entry of lane `lane` in a row of vector_heads_and_tails's heads.
constexpr int head_entry(int lane) {
  return lane / 4 * 8 + lane % 4;
}

// Completion time on the last machine of the job at position p of the partial sequence.
std::int32_t last_machine_head(const InsertionWorkspace& work, int p) {
  const int m = work.machine_count;
  if (!work.vector_form) return work.heads[static_cast<std::size_t>(p + 1) * m + m - 1];
  // The last lane is the last padded machine, which completes with machine m - 1.
  const int lanes = lane_count(m);
  return work.heads[static_cast<std::size_t>(p + 1) * 2 * lanes + head_entry(lanes - 1)];
}

void prepare_prefix_tardiness(InsertionWorkspace& work) {
  const std::int32_t* due = problem_data.due_dates.data();
  std::int32_t worst = 0;
  work.prefix_tardiness[0] = 0;
  for (int p = 0; p < work.count; ++p) {
    const std::int32_t job = work.partial[p];
    const std::int32_t finish = last_machine_head(work, p);
    if (due[job] < finish) worst = std::max(worst, finish - due[job]);
    work.prefix_tardiness[p + 1] = worst;
  }
  work.prefix_tardiness_ready = true;
}

std::int32_t lateness_or_zero(std::int32_t finish, std::int32_t due) {
  return due < finish ? finish - due : 0;
}

// The suffix after the inserted job in machine order, from its row.
std::int32_t scalar_suffix_tardiness(InsertionWorkspace& work, int position, std::int32_t worst) {
  const int m = work.machine_count;
  const std::int32_t* times = problem_data.processing_times.data();
  const std::int32_t* due = problem_data.due_dates.data();
  std::int32_t* row = work.row.data();
  for (int p = position; p < work.count; ++p) {
    const std::int32_t job = work.partial[p];
    const std::int32_t* t = times + static_cast<std::ptrdiff_t>(job) * m;
    row[0] += t[0];
    for (int j = 1; j < m; ++j) row[j] = std::max(row[j - 1], row[j]) + t[j];
    worst = std::max(worst, lateness_or_zero(row[m - 1], due[job]));
  }
  return worst;
}

}  // namespace

void evaluate_insertions(InsertionWorkspace& work, const std::int32_t* partial, int k,
                         std::int32_t job, int m, std::int32_t* makespans) {
  work.partial = partial;
  work.count = k;
  work.job = job;
  work.machine_count = m;
  work.prefix_tardiness_ready = false;
  work.vector_form = vector_form_applies(m);
  const std::size_t rows = static_cast<std::size_t>(k) + 1;
  if (work.prefix_tardiness.size() < rows) work.prefix_tardiness.resize(rows);
  const int lanes = lane_count(m);
  if (work.row.size() < static_cast<std::size_t>(lanes)) work.row.resize(lanes);
  if (!work.vector_form) {
    if (work.heads.size() < rows * m) work.heads.resize(rows * m);
    if (work.tails.size() < rows * m) work.tails.resize(rows * m);
    scalar_heads_and_tails(work, partial, k, m);
    scalar_makespans(work, makespans);
    return;
  }
  const std::size_t width = 2 * static_cast<std::size_t>(lanes);
  if (work.heads.size() < rows * width) work.heads.resize(rows * width);
  if (work.suffix.size() < rows) work.suffix.resize(rows);
  // Row 0: nothing before the first position, nothing after the last; zeros are exact for
  // non-negative times.
  std::fill_n(work.heads.begin(), width, 0);
  if (k == 0) {
    // The job alone: the sum of its times, the last inclusive sum.
    const std::int32_t* sums = completion_times.insertion_tables.sums.data();
    makespans[0] = sums[static_cast<std::ptrdiff_t>(job) * 2 * width + lanes - 1];
    return;
  }
  vector_insertion_pass(partial, k, m, completion_times.insertion_tables.sums.data(), job,
                        work.heads.data(), makespans);
}

std::int32_t insertion_max_tardiness(InsertionWorkspace& work, int position) {
  if (!work.prefix_tardiness_ready) prepare_prefix_tardiness(work);
  const int m = work.machine_count;
  const std::int32_t* due = problem_data.due_dates.data();
  const std::int32_t before = work.prefix_tardiness[position];
  if (!work.vector_form) {
    scalar_inserted_row(work, position, work.row.data());
    const std::int32_t own = lateness_or_zero(work.row[m - 1], due[work.job]);
    return scalar_suffix_tardiness(work, position, std::max(before, own));
  }
  // The inserted job and the suffix after it in one pass of the evaluation kernel, from the
  // head row before the position (its lanes gathered from the rows of the vector pass) and the
  // prefix's maximum tardiness.
  const int lanes = lane_count(m);
  const std::int32_t* head = work.heads.data() + static_cast<std::ptrdiff_t>(position) * 2 * lanes;
  std::int32_t* row = work.row.data();
  for (int v = 0; v < lanes / 4; ++v) std::copy_n(head + 8 * v, 4, row + 4 * v);
  std::int32_t* suffix = work.suffix.data();
  suffix[0] = work.job;
  std::copy(work.partial + position, work.partial + work.count, suffix + 1);
  PrefixMaxPass pass;
  pass.sequence = suffix;
  pass.count = work.count - position + 1;
  pass.start_row = row;
  pass.start_tardiness = before;
  pass.due_dates = due;
  run_prefix_max_kernel(completion_times.kernel, pass, m, completion_times.prefix_sums, nullptr);
  return pass.max_tardiness;
}

}  // namespace karvo
