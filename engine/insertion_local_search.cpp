/*
 * Improves a schedule by taking out one job at a time and reinserting it where the judge scores it
 * best, writing back only strict gains. The shortened sequence lives in the scratch, which
 * best_insertion also uses. Two helpers scale how often and how long to search.
 */
#include "engine/insertion_local_search.hpp"

#include <algorithm>

#include "core/settings.hpp"
#include "engine/evaluation_road.hpp"

namespace karvo {

bool insertion_local_search(InsertionScratch& scratch, Individual& schedule, ScheduleJudge& judge,
                            NondominatedArchive& archive, SearchBounds bounds) {
  const int n = settings.job_count;
  bool changed = false;
  scratch.reference.assign(schedule.sequence.begin(), schedule.sequence.begin() + n);
  // The jobs in the reference order, cyclically, until n in a row have not moved: then none
  // can move, every one having been tried on the schedule as it stands.
  long long tries = 0;
  for (int next = bounds.first, unmoved = 0; unmoved < n && tries < bounds.most_tries;
       next = (next + 1) % n, ++tries) {
    if (budget_spent()) return changed;
    const std::int32_t job = scratch.reference[next];
    const auto begin = schedule.sequence.begin();
    const int from = static_cast<int>(std::find(begin, begin + n, job) - begin);
    scratch.partial.assign(begin, begin + n);
    // Positions now count in the shortened sequence, so reinserting at `from` would rebuild the
    // same schedule; hence it is the one skipped.
    scratch.partial.erase(scratch.partial.begin() + from);
    const InsertionChoice choice =
        best_insertion(scratch, scratch.partial.data(), n - 1, job, from, true, judge, archive,
                       EvaluationPurpose::local_search);
    // A tie counts as unmoved; accepting it could cycle among equal schedules until the budget
    // ends.
    if (choice.position < 0 || !(choice.score < score_of(judge, schedule.objectives))) {
      ++unmoved;
      continue;
    }
    insert_job(scratch.partial.data(), n - 1, job, choice.position, schedule.sequence.data());
    schedule.objectives = choice.objectives;
    changed = true;
    unmoved = 0;
  }
  return changed;
}

double adaptive_search_probability(int n) {
  return 4.0 / (static_cast<double>(n) * n);
}

// With a budget of 1000000, 100 subproblems and 20 jobs: 1000000 / (100 * 19) = 526 tries.
long long adaptive_search_tries(long long budget, int subproblems, int n) {
  return std::max(1LL, budget / (static_cast<long long>(subproblems) * (n - 1)));
}

}  // namespace karvo
