#pragma once

#include "core/experiment_preset.hpp"

namespace karvo {

// The plans of KARVO and KARVO_timed, for the tests and benchmarks of the folders below the
// driver, which do not see the programs' own plans. tests/driver checks that they are equal.
inline ExperimentPreset karvo_plan() {
  return {
      .job_counts = {20, 40, 60, 80},
      .fun_types = {ScalarizingType::weighted_tchebycheff},
      .population_sizes = {150},
      .replications = 1,
      .evaluation_budget = 100000,
      .neighbourhood_size = 10,
      .objective_count = 2,
      .crossover_probability = 0.8,
      .mutation_parent = MutationParent::own,
      .reference_point_rule = ReferencePointRule::improvement,
      .first_generation = 0,
      .time_log = false,
  };
}

inline ExperimentPreset karvo_timed_plan() {
  return {
      .job_counts = {20},
      .fun_types = {ScalarizingType::weighted_tchebycheff},
      .population_sizes = {200},
      .replications = 2,
      .evaluation_budget = 100000,
      .neighbourhood_size = 10,
      .objective_count = 2,
      .crossover_probability = std::nullopt,
      .mutation_parent = MutationParent::neighbour,
      .reference_point_rule = ReferencePointRule::decay,
      .first_generation = 2,
      .time_log = true,
  };
}

}  // namespace karvo
