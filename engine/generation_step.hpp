#pragma once

#include <array>
#include <cstdint>

#include "archive/nondominated_archive.hpp"
#include "engine/scalarizing.hpp"
#include "records/individual.hpp"
#include "records/population.hpp"

namespace karvo {

// Gives subproblems, in index order while the budget lasts, a child crossed from the schedules
// of two drawn members of their neighbourhood. With a crossover probability set, a subproblem
// whose probability draw is not below it gets no child.
void crossover_pass(Population& population, NondominatedArchive& archive);

// Gives every subproblem, in index order while the budget lasts, a child made by one swap in
// the schedule of the preset's mutation parent (its own, or the drawn neighbour's).
void mutation_pass(Population& population, NondominatedArchive& archive);

}  // namespace karvo
