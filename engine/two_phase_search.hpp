#pragma once

#include "archive/nondominated_archive.hpp"

namespace karvo {

// How the two-phase search splits its budget E (evaluations).
struct TwoPhaseShares {
  int scalarizations = 12;     // problems of the first phase, the two ends included
  double pareto_search = 0.1;  // of E, for the Pareto local search of the second phase
};

inline constexpr TwoPhaseShares two_phase_shares{};

// The two-phase local search + Pareto local search (Dubois-Lacoste, Lopez-Ibanez and Stuetzle
// 2011), on the run prepared by start_run, every evaluated schedule offered to `archive`:
//  1. Each of the first phase's scalarizations gets a phase of S = (1 - pareto_search) E /
//     scalarizations evaluations, within what is left. The first two are the ends, each in a
//     phase of max(S, (n - 1)(n + 2) / 2 + n (n - 1)) (a construction and one insertion pass at
//     least): for objective k = 0, then 1, the construction of objective k, its insertion local
//     search and the iterated greedy under the judge of objective k alone (ties by the other,
//     as the epsilon-constraint greedy's ends).
//  2. Each further one, the adaptive rule: the largest gap of the archive's front (largest_gap,
//     with the gaps searched so far), the weighted sum of the two objectives normalised by the
//     front's ideal point and ranges, its weight normal to the gap's segment in that space
//     (w0 = d1 / (d0 + d1), d the gap's normalised sides), from the archive's best member for
//     it, its insertion local search and the iterated greedy under it.
//  3. The Pareto local search of the archive over insertion and exchange moves with the rest,
//     until every member has been explored (the run may then end before its budget).
// Under a time limit T each phase of step 1 is (1 - pareto_search) T / scalarizations of CPU
// time (begin_share_phase), an end's at least its construction and one pass.
// Returns the number of iterated-greedy iterations begun.
int run_two_phase_search(NondominatedArchive& archive);

}  // namespace karvo
