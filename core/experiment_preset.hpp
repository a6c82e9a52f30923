#pragma once

#include <optional>
#include <span>

#include "core/limits.hpp"

namespace karvo {

// Whose current schedule a mutation child starts from.
enum class MutationParent {
  own,        // the subproblem's own schedule
  neighbour,  // the schedule of the neighbour at the drawn position
};

// How update_reference_point moves the reference point.
enum class ReferencePointRule {
  improvement,  // an improved component becomes 0.8 times the objective
  decay,        // improved components take the objective, then every component shrinks by 0.8
};

// The experiment plan of one program, fixed at build time.
struct ExperimentPreset {
  std::span<const int> job_counts;              // job counts swept, in this order
  std::span<const int> fun_types;               // scalarizing-function types swept
  std::span<const int> population_sizes;        // population sizes swept; each names a weights file
  int replications;                             // runs per combination, numbered from 1
  int evaluation_budget;                        // evaluations per run, initialization included
  int neighbourhood_size;                       // T, nearest other subproblems in a neighbourhood
  int objective_count;                          // objectives per schedule
  std::optional<double> crossover_probability;  // none: every subproblem gets a crossover child
  MutationParent mutation_parent;               // start of each mutation child
  ReferencePointRule reference_point_rule;      // rule of update_reference_point
  int first_generation;                         // number of the first generation of a run
  bool time_log;                                // whether each run appends its duration to a log
};

// True when the program can carry out the preset: every list filled, job counts within
// 2..1000 (crossover needs two jobs, a sequence holds 1000), 1..4 objectives and a neighbour
// list that fits its 100 entries.
constexpr bool is_runnable(const ExperimentPreset& preset) {
  if (preset.job_counts.empty() || preset.fun_types.empty() || preset.population_sizes.empty()) {
    return false;
  }
  for (const int n : preset.job_counts) {
    if (n < 2 || n > max_job_count) return false;
  }
  for (const int p : preset.population_sizes) {
    if (p < 1) return false;
  }
  return preset.replications >= 1 && preset.evaluation_budget >= 0 && preset.objective_count >= 1 &&
         preset.objective_count <= max_objective_count && preset.neighbourhood_size >= 0 &&
         preset.neighbourhood_size + 1 <= max_neighbour_entries;
}

}  // namespace karvo
