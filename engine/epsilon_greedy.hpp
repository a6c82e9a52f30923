#pragma once

#include "archive/nondominated_archive.hpp"

namespace karvo {

// How the epsilon-constraint iterated greedy splits its budget E (evaluations).
struct EpsilonGreedyShares {
  double end = 0.1;             // of E, for each single-objective end
  double pareto_search = 0.05;  // of E, kept for the Pareto local search at the end
  int bounds = 40;              // problems the rest is split among, each an equal share
};

inline constexpr EpsilonGreedyShares epsilon_greedy_shares{};

// The epsilon-constraint iterated greedy, on the run prepared by start_run, every evaluated
// schedule offered to `archive` (the run's front):
//  1. The ends: for objective k = 0, then 1, within a phase of end * E evaluations, the
//     construction of objective k (construct_objective), its insertion local search and the
//     iterated greedy (iterate_greedy) under the bounded judge whose bound lies below every
//     value (k = 0: objective 0, ties by objective 1) or above every value (k = 1: objective
//     1, ties by objective 0).
//  2. The bounds: while more than pareto_search * E evaluations are left, the largest gap of
//     the archive's front (largest_gap, with the bounds tried so far), its bound c the midpoint
//     of the gap's objective 0 rounded down; from the member best under the bounded judge of c
//     (best_member: the gap's low end, or a member found since that beats it), its insertion
//     local search and the iterated greedy under that judge, within a phase of
//     (1 - 2 end - pareto_search) E / bounds evaluations, or what is left above the reserve.
//     No gap: the ends' iterated greedies again, from their best members, each a bound's share.
//  3. The Pareto local search of the archive over insertion moves (pareto_local_search) with
//     what is left; when it explores every member before the budget is spent, steps 2 and 3
//     again with the rest.
// Returns the number of iterated-greedy iterations begun.
int run_epsilon_greedy(NondominatedArchive& archive);

}  // namespace karvo
