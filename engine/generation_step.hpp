#pragma once

#include <optional>

#include "archive/nondominated_archive.hpp"
#include "engine/scalarizing.hpp"
#include "records/individual.hpp"
#include "records/population.hpp"

namespace karvo {

// The passes are written, with the order of their draws, in run_draws.hpp.

// Gives subproblems, in index order while the budget lasts, a child crossed from the schedules
// of two drawn members of their neighbourhood. With a crossover probability set, a subproblem
// whose probability draw is not below it gets no child. With local_search = insertion, each
// child, once evaluated and offered, draws whether the local search improves it under the
// subproblem's scalarized objective before the neighbour update.
void crossover_pass(Population& population, NondominatedArchive& archive);

// Gives every subproblem, in index order while the budget lasts, a child made by one swap in
// the schedule of the preset's mutation parent (its own, or the drawn neighbour's). With a
// destruction, one draw after the neighbour's decides whether the child is made by the
// destruction move instead (the parent's schedule less the drawn jobs, reinserted greedily under
// the subproblem's scalarized objective); the local search follows as in crossover_pass.
void mutation_pass(Population& population, NondominatedArchive& archive);

// Generations from the plan's first to max_generations, each crossover_pass then mutation_pass,
// until the budget is spent; returns the number of the generation that spent it, if one did.
std::optional<int> carry_out_generations(Population& population, NondominatedArchive& archive);

}  // namespace karvo
