#pragma once

#include <cstdint>
#include <vector>

#include "archive/nondominated_archive.hpp"
#include "core/variants.hpp"
#include "engine/greedy_insertion.hpp"
#include "engine/schedule_judge.hpp"
#include "engine/timed_phases.hpp"
#include "records/individual.hpp"

namespace karvo {

// The iterated greedy of one objective of the pair (the plan's `objective`), on the run prepared
// by start_run, until the budget is spent:
//  1. Start: the objective's construction (construct_objective: NEH for the makespan, LR for the
//  total
//     flowtime, a due-date order improved by insertion for a tardiness), then the insertion
//     local search.
//  2. Each iteration: destroy the current schedule (the plan's destruction jobs, drawn with
//     draw_index), reinsert the removed jobs in the order removed, each at its best position
//     (reconstruct), improve the result by the insertion local search, and accept it when it is
//     not worse than the current one (acceptance_excess <= 0), or else with probability
//     exp(-excess / T) against one draw_uniform, where T = Tp * (sum of all processing times)
//     / (10 n m) is the plan's temperature factor Tp scaled by the published constant rule.
// Judged by single_objective_judge (the objective, ties broken by the other of the pair, the
// makespan alone); every evaluated schedule, both objectives, is offered to the reference point
// and the archive, so the archive is the run's front. A construction or reconstruction cut short by
// the budget ends the run with what the archive holds. Returns the number of iterations begun.
int run_iterated_greedy(NondominatedArchive& archive);

// What an iterated greedy carries from one iteration to the next: its scratch, its move's jobs,
// the temperature of its acceptance and the jobs each destruction removes.
struct GreedySearch {
  InsertionScratch scratch;
  Individual candidate;
  std::vector<std::int32_t> partial;
  std::vector<std::int32_t> removed;
  double temperature = 0.0;
  int destruction = default_iterated_greedy_destruction;
};

// Gives `search` the run's temperature (temperature_of_run) and the plan's destruction
// (iterated_greedy_destruction).
void set_up_for_run(GreedySearch& search);

// T = Tp * (sum of all processing times) / (10 n m), Tp the plan's temperature factor.
double temperature_of_run();

// The iterations of step 2 above on `current` under `judge` until budget_spent(): destroy,
// reconstruct, improve by the insertion local search, accept by score_excess of the judge's
// scores (no worse: always; else with probability exp(-excess / T) against one draw_uniform).
// A reconstruction cut short ends them. `current` holds the accepted schedule at the end;
// returns the number of iterations begun.
int iterate_greedy(GreedySearch& search, Individual& current, ScheduleJudge& judge,
                   NondominatedArchive& archive);

// The end of objective k (0 or 1) of a multi-objective search: a phase of `share` begins
// (begin_share_phase) and ends with the search (end_share_phase); the construction of objective k
// (construct_objective) under end_judge(k), its insertion local search and iterate_greedy under
// that judge. Returns the iterations begun, 0 when the construction gives no schedule.
int search_end(GreedySearch& search, int k, const PhaseShare& share, NondominatedArchive& archive);

// From the archive's best member under `judge` (best_member, copied): a phase of `share`
// begins and ends with the search; its insertion local search and iterate_greedy under the judge.
// Returns the iterations begun, 0 for an empty archive.
int search_from_best_member(GreedySearch& search, ScheduleJudge judge, const PhaseShare& share,
                            NondominatedArchive& archive);

// By how much `candidate` is worse than `current` under the judge of `objective`, one of the
// pair (single_objective_judge): the difference in that objective and, when the other breaks its
// ties and they are equal, the difference in the other (for the default pair: the makespan
// difference, or for the tardiness the difference in maximum tardiness and, on equal tardiness,
// in makespan). 0 or less when the candidate is no worse.
double acceptance_excess(Objective objective, const Objectives& candidate,
                         const Objectives& current);

// exp(-x) for x >= 0, from additions, multiplications and divisions alone, so that every
// compiler and library gives the same bits: exp(-x) = 2^-q exp(-r) with x = q ln 2 + r,
// 0 <= r < ln 2, and the Taylor series of exp(-r) to 24 terms (relative error about 1e-16).
double exp_of_negative(double x);

}  // namespace karvo
