#pragma once

#include <limits>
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
  AlgorithmKind kind = AlgorithmKind::decomposition;
  // The decomposition algorithm's memetic options, each off by default. The iterated greedy
  // ignores them (it always starts from a construction and always searches).
  Initialization initialization = Initialization::random;
  LocalSearch local_search = LocalSearch::none;
  // Of each child, with local_search = insertion. On ta021-ta030 (population 100, type 3,
  // initialization = neh, 100000 evaluations, two samples of 30 runs per instance) 0.003, 0.01,
  // 0.03 and 0.1 gave mean best-makespan gaps of 0.71-0.82%; 0.01 brought the most runs within
  // 0.3% of the best-known value (18%, against 13-18%).
  double local_search_probability = 0.01;
  // Jobs removed by a destruction move (at most job count - 1 are): in the decomposition
  // algorithm a mutation with destruction_probability, 0 for none; in the iterated greedy every
  // iteration's move (iterated_greedy_destruction: 0 takes the published choice).
  int destruction = 0;
  double destruction_probability = 0.1;  // of each mutation child, with destruction > 0
  // The iterated greedy's objective and temperature factor Tp: T = Tp * (sum of all
  // processing times) / (10 n m).
  SingleObjective objective = SingleObjective::makespan;
  double temperature = default_temperature;

  friend bool operator==(const ExperimentPreset&, const ExperimentPreset&) = default;
};

// The jobs each move of the iterated greedy destroys: the plan's destruction, or the published
// choice when it names none (0).
constexpr int iterated_greedy_destruction(const ExperimentPreset& preset) {
  return preset.destruction > 0 ? preset.destruction : default_iterated_greedy_destruction;
}

// Whether `p` is a probability: within 0..1, not NaN.
constexpr bool is_probability(double p) {
  return p >= 0.0 && p <= 1.0;
}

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
  if (!is_probability(preset.local_search_probability)) {
    return "the local search probability is outside 0..1";
  }
  if (preset.destruction < 0 || preset.destruction > max_job_count - 1) {
    return "the destruction is outside 0..999";
  }
  if (!is_probability(preset.destruction_probability)) {
    return "the destruction probability is outside 0..1";
  }
  if (!(preset.temperature >= 0.0 && preset.temperature <= std::numeric_limits<double>::max())) {
    return "the temperature is negative or not finite";
  }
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
