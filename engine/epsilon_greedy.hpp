#pragma once

#include "archive/nondominated_archive.hpp"

namespace karvo {

// How the epsilon-constraint iterated greedy splits its budget E (evaluations). Chosen on one
// instance per Taillard class (ta001, ta011, ..., ta111), ten runs of 1000000 evaluations each,
// hypervolume against the shipped reference fronts: with bounds of E / 40 alone, a bound on 200
// jobs did not finish one local search pass (ta091 0.665, ta101 0.307); at least two passes per
// bound gave 0.838 and 0.599, and more (4, 8) or fewer bounds (20, 80) changed no class
// significantly; ends of 0.05 E instead of 0.1 gave 0.862 and 0.694 there and no significant
// loss elsewhere (0.15: no gain); a reserve of 0, 0.05, 0.15 or 0.2 E for the Pareto local
// search differed on no more than one of the twelve instances, and so did exchange moves in it
// and bounds just below a gap's upper end (on ta001-ta010, ta021-ta025); bounds at the gap's
// midpoint beat those at a quarter or three quarters on the 200-job classes. On the 500-job
// class (ta111-ta120), where a pass costs 249500 evaluations, ends without a pass (the
// construction alone) raised the hypervolume on 9 of the 10 instances (ta117 0.165 to 0.494),
// while on 200 jobs ends without their pass lost (ta101 0.694 to 0.451): hence the pass only
// where construction and pass fit in a quarter of E. More bounds on 500 jobs (4 or 10 at
// least) lost on most instances.
// The reserve of the Pareto local search was then measured on all 120 instances (ten runs of
// 1000000 evaluations, Wilcoxon rank-sum against the default and the memetic decomposition,
// Holm 5%): a reserve of 0.2 or 0.3 E instead of 0.05 raised the class means of the median
// hypervolume from 20 to 100 jobs (50x20 0.805 to 0.821, 100x10 0.829 to 0.842) and lowered them
// on 200 and 500 jobs (200x20 0.466 to 0.414, 500x20 0.265 to 0.212), where a member's
// exploration, one pass, is a large part of E and none at all did best (200x20 0.480, 500x20
// 0.283); 0.5 gave no more. Hence 0.3 E where it holds 20 passes, and none where it does not:
// better than the memetic decomposition on 97 instances instead of 93, than the default on 112
// instead of 110.
struct EpsilonGreedyShares {
  double end = 0.05;             // of E, at least, for each single-objective end ...
  double end_pass_limit = 0.25;  // ... with a local search pass when it fits in this share of E
  double pareto_search = 0.3;    // of E, kept for the Pareto local search at the end, ...
  long long least_search_passes = 20;  // ... when it holds this many insertion passes; else none
  int bounds = 40;                     // problems the rest is split among, each an equal share ...
  long long least_bound_passes = 2;    // ... but at least this many insertion passes, n (n - 1)
                                       // each, or the whole rest when that is less
};

inline constexpr EpsilonGreedyShares epsilon_greedy_shares{};

// The share of a budget of `budget` evaluations on n jobs that the Pareto local search keeps:
// pareto_search where pareto_search * budget holds least_search_passes insertion passes of
// n (n - 1) evaluations each, else 0.
double pareto_search_share(double budget, int n);

// The epsilon-constraint iterated greedy, on the run prepared by start_run, every evaluated
// schedule offered to `archive` (the run's front):
//  1. The ends: for objective k = 0, then 1, within a phase of max(end * E, C + P) evaluations,
//     C = (n - 1)(n + 2) / 2 a construction and P = n (n - 1) one insertion pass (max(end * E,
//     C) when C + P exceeds end_pass_limit * E), the construction of objective k
//     (construct_objective), its insertion local search and the iterated greedy (iterate_greedy)
//     under the bounded judge whose bound lies below every value (k = 0: objective 0, ties by
//     objective 1) or above every value (k = 1: objective 1, ties by objective 0).
//  2. The bounds: while more than the reserve R are left (R = pareto_search * E when that holds
//     least_search_passes insertion passes P, else 0), the largest gap of
//     the archive's front (largest_gap, with the bounds tried so far), its bound c the midpoint
//     of the gap's objective 0 rounded down; from the member best under the bounded judge of c
//     (best_member: the gap's low end, or a member found since that beats it), its insertion
//     local search and the iterated greedy under that judge, within a phase of max(L / bounds,
//     min(least_bound_passes P, L)) evaluations, L = E - 2 (the ends' phase) - R, or what is left
//     above the reserve. No gap: the ends' iterated greedies again, from their
//     best members, in turn, each a bound's share.
//  3. The Pareto local search of the archive over insertion moves (pareto_local_search) with
//     what is left; when it explores every member before the budget is spent, steps 2 and 3
//     again, the reserve then pareto_search times what is left (none where R was none).
// Under a time limit T the shares are of T (begin_share_phase): each end end * T of CPU time and
// at least C + P evaluations; R's share that of the budget estimated after the ends
// (estimated_budget); the bounds end at the CPU time that leaves R's share of what was left when
// they began (begin_timed_stage), each bound's phase a share bounds of the time they have and at
// least least_bound_passes P evaluations.
// Returns the number of iterated-greedy iterations begun.
int run_epsilon_greedy(NondominatedArchive& archive);

}  // namespace karvo
