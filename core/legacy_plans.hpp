/*
 * Defines two complete plans as constant expressions, so that the checks at the end run during
 * compilation.
 */
#pragma once

#include "core/experiment_preset.hpp"

namespace karvo {

// The plan of KARVO.
constexpr ExperimentPreset default_preset() {
  // Fields not named keep their defaults: the decomposition algorithm, random initialization, no
  // local search. The sweep is 4 x 1 x 1 combinations with one replication, 4 runs.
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

// The plan of KARVO_timed.
constexpr ExperimentPreset timed_preset() {
  // One combination with two replications gives 2 runs. Without a crossover probability, every
  // subproblem gets a crossover child.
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

// An empty text means no error; a population size of 1001, for example, would stop the build.
static_assert(find_error_in(default_preset()).empty());
static_assert(find_error_in(timed_preset()).empty());

}  // namespace karvo
