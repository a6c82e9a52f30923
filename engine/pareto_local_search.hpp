#pragma once

#include "archive/nondominated_archive.hpp"
#include "engine/greedy_insertion.hpp"

namespace karvo {

// The moves a Pareto local search tries on a member.
struct ParetoMoves {
  bool insertion = true;  // every job removed and tried at every other position
  bool exchange = false;  // every pair of positions exchanged
};

// Pareto local search of the archive (Paquete, Chiarandini and Stuetzle 2004): until the budget
// is spent or every member has been explored, take the unexplored member nearest the archive's
// head (the newest), mark it explored and offer every neighbour of it to the reference point
// and the archive, one evaluation each: with insertion moves the jobs in the member's order,
// each removed and inserted at the n - 1 other positions (best_insertion, the insertion local
// search's evaluations); with exchange moves the pairs of positions i < j in increasing order,
// each schedule evaluated in full. A neighbour enters when no member weakly dominates it, and
// enters unexplored. Returns the number of members explored (one cut short included).
int pareto_local_search(NondominatedArchive& archive, const ParetoMoves& moves,
                        InsertionScratch& scratch);

// Offers every insertion neighbour of `schedule` (the moves above), while the budget lasts; a
// neighbour no member of `also` (when given) weakly dominates is offered to it too, after the
// archive. Returns whether a neighbour entered `also`.
bool offer_insertion_neighbours(const Individual& schedule, InsertionScratch& scratch,
                                NondominatedArchive& archive, NondominatedArchive* also = nullptr);

// Whether some member of `archive` weakly dominates objectives `f`.
bool dominated_in(const NondominatedArchive& archive, const Objectives& f);

// Offers every exchange neighbour of `schedule`, while the budget lasts.
void offer_exchange_neighbours(const Individual& schedule, Individual& neighbour,
                               NondominatedArchive& archive);

}  // namespace karvo
