#pragma once

#include <array>

#include "core/experiment_preset.hpp"
#include "records/individual.hpp"

namespace karvo {

using WeightVector = std::array<double, max_objective_count>;

// A subproblem's neighbourhood: `count` indices into the population, entry 0 being the
// subproblem itself, then its nearest other subproblems, nearest first.
struct NeighbourList {
  int count = 0;
  std::array<int, max_neighbour_entries> entries{};
};

// One scalar subproblem of the decomposition.
struct Subproblem {
  NeighbourList neighbours;
  WeightVector weight{};       // first objective_count entries used
  ScalarizingType fun_type{};  // the scalarizing function; 0 until assigned
  Individual current;          // the schedule the subproblem holds
};

}  // namespace karvo
