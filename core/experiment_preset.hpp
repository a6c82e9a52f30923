#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "core/limits.hpp"
#include "core/variants.hpp"

namespace karvo {

// An experiment plan: the values swept and the algorithm variant every run of it uses. The
// record owns its lists.
struct ExperimentPreset {
  std::vector<int> job_counts;                  // job counts swept, in this order
  std::vector<ScalarizingType> fun_types;       // scalarizing-function types swept
  std::vector<int> population_sizes;            // population sizes swept; each names a weights file
  int replications = 1;                         // runs per combination, numbered from 1
  int evaluation_budget = 100000;               // evaluations per run, initialization included
  int neighbourhood_size = 10;                  // T, nearest other subproblems in a neighbourhood
  int objective_count = 2;                      // objectives per schedule
  std::optional<double> crossover_probability;  // none: every subproblem gets a crossover child
  MutationParent mutation_parent = MutationParent::own;  // start of each mutation child
  ReferencePointRule reference_point_rule = ReferencePointRule::improvement;
  int first_generation = 0;  // number of the first generation of a run
  bool time_log = false;     // whether each run appends its duration to a log

  friend bool operator==(const ExperimentPreset&, const ExperimentPreset&) = default;
};

// Why the program cannot carry out the algorithm values of `preset` (everything but its lists),
// or an empty text when it can.
constexpr std::string_view find_error_in_algorithm(const ExperimentPreset& preset) {
  if (preset.evaluation_budget < 0) return "the evaluation budget is negative";
  // The problem has two objectives, the makespan and the maximum tardiness.
  if (preset.objective_count != 2) return "the objective count is not 2";
  if (preset.neighbourhood_size < 0 || preset.neighbourhood_size + 1 > max_neighbour_entries) {
    return "the neighbourhood size is outside 0..99";
  }
  if (preset.crossover_probability &&
      !(*preset.crossover_probability >= 0.0 && *preset.crossover_probability <= 1.0)) {
    return "the crossover probability is outside 0..1";
  }
  if (preset.replications < 1) return "the replication count is below 1";
  return {};
}

// Why the program cannot carry out `preset`, or an empty text when it can: every list filled,
// job counts within 2..1000 (crossover needs two jobs, a sequence holds 1000), Fun_type 1, 2 or
// 3, population sizes within 1..1000 (the population's capacity), and the algorithm values
// above.
constexpr std::string_view find_error_in(const ExperimentPreset& preset) {
  if (preset.job_counts.empty()) return "the plan lists no job count";
  if (preset.fun_types.empty()) return "the plan lists no Fun_type";
  if (preset.population_sizes.empty()) return "the plan lists no population size";
  for (const int n : preset.job_counts) {
    if (n < 2 || n > max_job_count) return "a job count is outside 2..1000";
  }
  for (const ScalarizingType type : preset.fun_types) {
    if (!scalarizing_type_numbered(fun_type_number(type))) return "a Fun_type is not 1, 2 or 3";
  }
  for (const int p : preset.population_sizes) {
    if (p < 1 || p > max_subproblem_count) return "a population size is outside 1..1000";
  }
  return find_error_in_algorithm(preset);
}

}  // namespace karvo
