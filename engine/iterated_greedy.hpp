#pragma once

#include "archive/nondominated_archive.hpp"

namespace karvo {

// The iterated greedy of one objective (the plan's `objective`), on the run prepared by
// start_run, until the budget is spent:
//  1. Start: NEH for the makespan, the earliest-due-date order improved by insertion for the
//     tardiness (construct), then the insertion local search.
//  2. Each iteration: destroy the current schedule (the plan's destruction jobs, drawn with
//     draw_index), reinsert the removed jobs in the order removed, each at its best position
//     (reconstruct), improve the result by the insertion local search, and accept it when its
//     objective is not worse than the current one's, or else with probability
//     exp(-(f' - f) / T) against one draw_uniform, where T = Tp * (sum of all processing times)
//     / (10 n m) is the plan's temperature factor Tp scaled by the published constant rule.
// Judged by the objective alone (the tardiness with the makespan breaking ties); every
// evaluated schedule, both objectives, is offered to the reference point and the archive, so
// the archive is the run's front. A construction or reconstruction cut short by the budget
// ends the run with what the archive holds. Returns the number of iterations begun.
int run_iterated_greedy(NondominatedArchive& archive);

// exp(-x) for x >= 0, from additions, multiplications and divisions alone, so that every
// compiler and library gives the same bits: exp(-x) = 2^-q exp(-r) with x = q ln 2 + r,
// 0 <= r < ln 2, and the Taylor series of exp(-r) to 24 terms (relative error about 1e-16).
double exp_of_negative(double x);

}  // namespace karvo
