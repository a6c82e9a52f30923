#pragma once

#include "archive/nondominated_archive.hpp"
#include "engine/greedy_insertion.hpp"
#include "engine/schedule_judge.hpp"
#include "records/individual.hpp"

namespace karvo {

// First-improvement insertion local search of an evaluated schedule under `judge`. The jobs are
// taken in the order of the schedule at the start, cyclically; each is removed and tried at
// every other position (best_insertion: n - 1 evaluations, each offered), and moved to the first
// best of them when that is strictly better than the schedule as it stands, both judged after
// the offers. The search ends when n jobs in a row have not moved: the schedule is then a local
// optimum, every job having been tried on it. (Ending after a whole pass without a move, as a
// pass-by-pass search does, tries on average half a pass more; on ta021-ta030 the iterated
// greedy's mean makespan gap fell from 0.38% to 0.33% with this rule.) The search stops as soon
// as the budget is spent, keeping the schedule as it stands: a job whose positions were cut
// short moves only when the best of those evaluated is better. Returns whether the schedule
// changed.
bool insertion_local_search(InsertionScratch& scratch, Individual& schedule, ScheduleJudge& judge,
                            NondominatedArchive& archive);

}  // namespace karvo
