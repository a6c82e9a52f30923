/*
 * Builds schedules by inserting jobs one at a time where a judge scores them best, and gives the
 * job orders, destroyed schedules and evaluation counts that go with this. Both a construction
 * from an order and the repair of a destroyed schedule go through reconstruct, which calls
 * best_insertion once per job and grows the partial sequence in between. Steps before the last are
 * only counted, while the last one offers whole schedules to the archive. The budget can stop the
 * chain, and false then means that no whole schedule was made. The counts must match the positions
 * best_insertion charges, since the replay of a run's draws relies on them.
 */
#include "engine/greedy_insertion.hpp"

#include <algorithm>
#include <array>
#include <numeric>

#include "core/settings.hpp"
#include "engine/lr_heuristic.hpp"
#include "problem/flowshop_instance.hpp"
#include "random/integer_source.hpp"

namespace karvo {

namespace {

// Puts `job` at `position` of `sequence`, which holds the first k jobs of `partial` with `job`
// at `placed` < position, or nothing yet when placed is -1: moving the job on by one position
// takes two entries, so that the positions of one insertion, in increasing order, are written
// in O(k) in all.
void move_inserted_job(const std::int32_t* partial, int k, std::int32_t job, int position,
                       int& placed, std::int32_t* sequence) {
  if (placed < 0) {
    insert_job(partial, k, job, position, sequence);
  } else {
    // The loop also covers a jump of two positions, which happens when the caller's skipped
    // position lies between.
    for (int p = placed; p < position; ++p) {
      sequence[p] = partial[p];
      sequence[p + 1] = job;
    }
  }
  placed = position;
}

}  // namespace

InsertionChoice best_insertion(InsertionScratch& scratch, const std::int32_t* partial, int k,
                               std::int32_t job, int skip, bool complete, ScheduleJudge& judge,
                               NondominatedArchive& archive, EvaluationPurpose purpose) {
  const std::size_t positions = static_cast<std::size_t>(k) + 1;
  // The buffers only grow, and this comes before any pointer into them is taken, since a resize
  // may move their storage.
  if (scratch.makespans.size() < positions) {
    scratch.makespans.resize(positions);
    for (std::vector<std::int32_t>& entries : scratch.values) entries.resize(positions);
    scratch.objectives.resize(positions);
  }
  // Each objective of the pair comes from the makespans or from the other values; the other one
  // is computed only when it is needed.
  const ObjectivePair& pair = settings.preset.objectives;
  std::array<const std::int32_t*, 2> values{};
  InsertionObjectives wanted;
  wanted.makespans = scratch.makespans.data();
  for (int o = 0; o < 2 && o < settings.preset.objective_count; ++o) {
    if (pair[o] == Objective::makespan) {
      // Makespans are always computed, so this objective needs no request of its own; an objective
      // left null here is stored as 0 below.
      values[o] = scratch.makespans.data();
    } else if (complete || reads_objective(judge, o)) {
      wanted.of(pair[o]) = scratch.values[o].data();
      values[o] = scratch.values[o].data();
    }
  }
  // All k + 1 positions are evaluated in one call, but the budget is charged per position in the
  // loop below, so values past the point where it runs out are neither counted nor chosen.
  evaluate_insertions(scratch.insertion, partial, k, job, settings.machine_count, wanted);
  int last = -1;
  int placed = -1;  // where the candidate holds the job
  for (int p = 0; p <= k; ++p) {
    if (p == skip) continue;
    if (budget_spent()) break;
    // Made whole before it is stored, so that the copies below read what one store wrote.
    Objectives f{};
    for (int o = 0; o < 2; ++o) {
      if (values[o] != nullptr) f[o] = values[o][p];
    }
    scratch.objectives[p] = f;
    if (complete) {
      move_inserted_job(partial, k, job, p, placed, scratch.candidate.sequence.data());
      scratch.candidate.objectives = f;
      offer_evaluated(scratch.candidate, archive, purpose);
    } else {
      count_partial_evaluation(archive, purpose);
    }
    last = p;
  }
  InsertionChoice choice;
  if (last < 0) return choice;
  // Offering the candidates may have moved the reference point, so the judge is refreshed once and
  // every position is then scored on the same terms. This is why scoring waits for a second loop.
  if (complete) refresh(judge, archive);
  for (int p = 0; p <= last; ++p) {
    if (p == skip) continue;
    const Score score = score_of(judge, scratch.objectives[p]);
    // The strict comparison keeps the earliest position among equal scores.
    if (choice.position < 0 || score < choice.score) {
      choice.position = p;
      choice.score = score;
      choice.objectives = scratch.objectives[p];
    }
  }
  return choice;
}

bool reconstruct(InsertionScratch& scratch, std::vector<std::int32_t>& partial,
                 const std::vector<std::int32_t>& jobs, ScheduleJudge& judge,
                 NondominatedArchive& archive, Individual& result, EvaluationPurpose purpose) {
  for (const std::int32_t job : jobs) {
    const int k = static_cast<int>(partial.size());
    // The partial sequence and the jobs must together hold all the instance's jobs, or no step is
    // ever complete and the result stays unwritten.
    const bool complete = k + 1 == settings.job_count;
    const InsertionChoice choice =
        best_insertion(scratch, partial.data(), k, job, -1, complete, judge, archive, purpose);
    if (choice.position < 0) return false;
    // This comes before the budget test because a last step cut short still yields a whole
    // schedule, the best of the positions evaluated.
    if (complete) {
      insert_job(partial.data(), k, job, choice.position, result.sequence.data());
      result.objectives = choice.objectives;
      return true;
    }
    // A step cut short by the budget leaves no evaluation for the next ones.
    if (budget_spent()) return false;
    partial.insert(partial.begin() + choice.position, job);
  }
  return false;
}

int destruction_count(int d, int n) {
  // At least one job stays in the partial sequence: d = 8 with n = 5 removes 4.
  return std::min(d, n - 1);
}

void destroy(const Individual& schedule, int d, std::vector<std::int32_t>& partial,
             std::vector<std::int32_t>& removed) {
  const int n = settings.job_count;
  partial.assign(schedule.sequence.begin(), schedule.sequence.begin() + n);
  removed.clear();
  const int count = destruction_count(d, n);
  for (int r = 0; r < count; ++r) {
    // Each position refers to the sequence as already shortened: from 3 1 0 2, drawing 1 twice
    // removes job 1, then job 0. The removed jobs keep their draw order, which is the order
    // reconstruct reinserts them in.
    const int position = draw_index(static_cast<int>(partial.size()));
    removed.push_back(partial[position]);
    partial.erase(partial.begin() + position);
  }
}

std::vector<std::int32_t> neh_order() {
  const int n = settings.job_count;
  const int m = settings.machine_count;
  const std::int32_t* times = problem_data.processing_times.data();
  std::vector<std::int64_t> total(n);
  for (int j = 0; j < n; ++j) {
    // Each job's m times lie next to each other, and the sum is kept in 64 bits.
    total[j] = std::accumulate(times + static_cast<std::ptrdiff_t>(j) * m,
                               times + static_cast<std::ptrdiff_t>(j + 1) * m, std::int64_t{0});
  }
  std::vector<std::int32_t> order(n);
  std::iota(order.begin(), order.end(), 0);
  // Longest total first; the stable sort leaves ties in job number order.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::int32_t a, std::int32_t b) { return total[a] > total[b]; });
  return order;
}

std::vector<std::int32_t> due_date_order() {
  const std::int32_t* due = problem_data.due_dates.data();
  std::vector<std::int32_t> order(settings.job_count);
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::int32_t a, std::int32_t b) { return due[a] < due[b]; });
  return order;
}

std::vector<std::int32_t> weighted_due_date_order() {
  const std::int32_t* due = problem_data.due_dates.data();
  const std::int32_t* weight = problem_data.weights.data();
  std::vector<std::int32_t> order(settings.job_count);
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](std::int32_t a, std::int32_t b) {
    // Jobs of weight 0 go last, by due date among themselves, because they have no ratio of due
    // date to weight.
    if ((weight[a] == 0) != (weight[b] == 0)) return weight[b] == 0;
    if (weight[a] == 0) return due[a] < due[b];
    // Compares due / weight without dividing: due 30 with weight 3 goes before due 24 with weight
    // 2, as 30 * 2 = 60 is less than 24 * 3 = 72.
    return std::int64_t{due[a]} * weight[b] < std::int64_t{due[b]} * weight[a];
  });
  return order;
}

bool construct(InsertionScratch& scratch, const std::vector<std::int32_t>& order,
               ScheduleJudge& judge, NondominatedArchive& archive, Individual& result) {
  // The first job is placed without an evaluation, so the order must not be empty.
  scratch.partial.assign(order.begin(), order.begin() + 1);
  scratch.jobs.assign(order.begin() + 1, order.end());
  return reconstruct(scratch, scratch.partial, scratch.jobs, judge, archive, result,
                     EvaluationPurpose::construction);
}

bool construct_objective(int k, InsertionScratch& scratch, ScheduleJudge& judge,
                         NondominatedArchive& archive, Individual& result) {
  switch (settings.preset.objectives[k]) {
    case Objective::makespan:
      return construct(scratch, neh_order(), judge, archive, result);
    case Objective::total_flowtime:
      // This construction takes neither the scratch nor the judge.
      return lr_construction(archive, result);
    case Objective::maximum_tardiness:
    case Objective::total_tardiness:
      return construct(scratch, due_date_order(), judge, archive, result);
    case Objective::total_weighted_tardiness:
      return construct(scratch, weighted_due_date_order(), judge, archive, result);
  }
  return false;
}

long long construction_evaluations(int n) {
  // The sum 2 + 3 + ... + n, one term per inserted job: for n = 5, 2 + 3 + 4 + 5 = 14 = 4 * 7 / 2.
  return static_cast<long long>(n - 1) * (n + 2) / 2;
}

long long construction_evaluations(Objective objective, int n) {
  switch (objective) {
    case Objective::total_flowtime:
      return lr_evaluations(n);
    case Objective::makespan:
    case Objective::maximum_tardiness:
    case Objective::total_tardiness:
    case Objective::total_weighted_tardiness:
      return construction_evaluations(n);
  }
  return construction_evaluations(n);
}

long long end_construction_evaluations(int n) {
  const ObjectivePair& pair = settings.preset.objectives;
  // The larger of the two, so that one phase length serves either end.
  return std::max(construction_evaluations(pair[0], n), construction_evaluations(pair[1], n));
}

long long reconstruction_evaluations(int d, int n) {
  const int count = destruction_count(d, n);
  long long total = 0;
  // Inserting into n - count + r jobs tries one position more than that: n = 20 and d = 4 give 17
  // + 18 + 19 + 20 = 74.
  for (int r = 0; r < count; ++r) total += n - count + r + 1;
  return total;
}

}  // namespace karvo
