#pragma once

#include "archive/nondominated_archive.hpp"
#include "records/individual.hpp"

namespace karvo {

// Liu and Reeves' constructive heuristic for the total flowtime, LR(1) (J. Liu and C. R. Reeves,
// "Constructive and composite heuristic solutions to the P||sum C_i scheduling problem",
// European Journal of Operational Research 132(2), 439-452, 2001). The schedule grows by
// appending one job at a time. With S the k jobs scheduled and U the others, each candidate i
// of U, in increasing job number, gets the index
//   xi(i) = (n - k - 2) IT(i) + AT(i),
// IT the weighted idle time that appending i causes,
//   IT(i) = sum over machines j = 2 .. m of w_jk max(C(i, j - 1) - C(S, j), 0),
//   w_jk = m / (j + k (m - j) / (n - 2))          (machines numbered from 1; k (m - j) / (n - 2)
//                                                  is 0 for k = 0),
// and AT the artificial flowtime: C(i, m) plus the completion time on the last machine of an
// artificial job appended after i whose time on each machine is the mean of the times of the
// other jobs of U. The candidate of the smallest index is appended, ties to the smaller IT, then
// to the lower job number. Every value is a double, each operation rounded on its own in the
// order written; completion times are exact integers.
//
// Each candidate is one evaluation, tested against the budget first: the partial sequences are
// counted, the last step's one candidate makes the complete schedule, which is evaluated,
// offered to the reference point and the archive, and counted, n (n + 1) / 2 evaluations in
// all. True when the schedule is complete: `result` then holds it and its objectives; false
// when the budget ends before (nothing is then offered).
bool lr_construction(NondominatedArchive& archive, Individual& result);

// The evaluations LR spends on n jobs when the budget allows: n (n + 1) / 2.
long long lr_evaluations(int n);

}  // namespace karvo
