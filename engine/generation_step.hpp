#pragma once

#include "archive/nondominated_archive.hpp"
#include "engine/individual.hpp"
#include "engine/population.hpp"

// Gives subproblems, in index order while the budget lasts, a child crossed from the schedules
// of two drawn members of their neighbourhood. With a crossover probability set, a subproblem
// whose probability draw is not below it gets no child.
void crossover_pass(Population& population, NondominatedArchive& archive);

// Gives every subproblem, in index order while the budget lasts, a child made by one swap in
// the schedule of the preset's mutation parent (its own, or the drawn neighbour's).
void mutation_pass(Population& population, NondominatedArchive& archive);

// Lets `child` replace the current schedule of every neighbour of subproblem i for which it is
// strictly better by that neighbour's own weight and type, against one scale of the archive.
void update_neighbours(Population& population, int i, const Individual& child,
                       const NondominatedArchive& archive);
