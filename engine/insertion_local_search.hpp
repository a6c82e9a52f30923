#pragma once

#include <limits>

#include "archive/nondominated_archive.hpp"
#include "engine/greedy_insertion.hpp"
#include "engine/schedule_judge.hpp"
#include "records/individual.hpp"

namespace karvo {

// Where an insertion local search starts and how many jobs it may try: by default the whole
// search from the schedule's first job.
struct SearchBounds {
  int first = 0;  // the position, in the schedule at the start, of the first job tried
  long long most_tries = std::numeric_limits<long long>::max();
};

// First-improvement insertion local search of an evaluated schedule under `judge`. The jobs are
// taken in the order of the schedule at the start, cyclically from the job at position
// bounds.first; each is removed and tried at every other position (best_insertion: n - 1
// evaluations, each offered), and moved to the first best of them when that is strictly better
// than the schedule as it stands, both judged after the offers. The search ends when n jobs in a
// row have not moved: the schedule is then a local optimum, every job having been tried on it.
// (Ending after a whole pass without a move, as a pass-by-pass search does, tries on average half
// a pass more; on ta021-ta030 the iterated greedy's mean makespan gap fell from 0.38% to 0.33%
// with this rule.) It also ends once bounds.most_tries jobs have been tried, and as soon as the
// budget is spent, keeping the schedule as it stands: a job whose positions were cut short moves
// only when the best of those evaluated is better. Returns whether the schedule changed.
bool insertion_local_search(InsertionScratch& scratch, Individual& schedule, ScheduleJudge& judge,
                            NondominatedArchive& archive, SearchBounds bounds = {});

// The adaptive effort of the decomposition algorithm's local search, for n jobs, M subproblems
// and a budget of E evaluations. A child is searched with probability 4 / n^2, which is 0.01 at
// 20 jobs, where that fixed probability was measured best; a search tries at most
// E / (M (n - 1)) jobs (at least one), so that it spends at most E / M evaluations, one
// subproblem's share of the budget. The local search then takes at most 4 E / (M n^2)
// evaluations per child evaluation in expectation: at E = 1000000 and M = 100, 100 at 20 jobs,
// 1 at 100 jobs, 0.16 at 500 jobs.
double adaptive_search_probability(int n);
long long adaptive_search_tries(long long budget, int subproblems, int n);

}  // namespace karvo
