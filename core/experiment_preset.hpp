#pragma once

#include <array>
#include <cstddef>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#include "core/limits.hpp"

namespace karvo {

// The scalarizing function of a subproblem, known to the user by its number (`Fun_type`).
enum class ScalarizingType {
  boundary_intersection = 1,
  weighted_sum = 2,
  weighted_tchebycheff = 3,
};

constexpr int fun_type_number(ScalarizingType type) {
  return static_cast<int>(type);
}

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

// One variant of an option of the plan: the word that names it in a plan, what it means and
// what it needs of the other values (empty when nothing). Each option's variants are one
// constexpr table, the only place that names them.
template <typename Enum>
struct VariantInfo {
  Enum value;
  std::string_view word;
  std::string_view meaning;
  std::string_view needs;
};

// The variant of `table` that `word` names, or null.
template <typename Enum, std::size_t N>
constexpr const VariantInfo<Enum>* find_variant(const std::array<VariantInfo<Enum>, N>& table,
                                                std::string_view word) {
  for (const VariantInfo<Enum>& variant : table) {
    if (variant.word == word) return &variant;
  }
  return nullptr;
}

// The entry of `value` in `table`, or null for a value the table does not declare.
template <typename Enum, std::size_t N>
constexpr const VariantInfo<Enum>* find_variant(const std::array<VariantInfo<Enum>, N>& table,
                                                Enum value) {
  for (const VariantInfo<Enum>& variant : table) {
    if (variant.value == value) return &variant;
  }
  return nullptr;
}

// The algorithm a run carries out.
enum class AlgorithmKind {
  decomposition,
  iterated_greedy,
};

inline constexpr std::array<VariantInfo<AlgorithmKind>, 2> algorithm_kinds{{
    {AlgorithmKind::decomposition, "decomposition",
     "the decomposition-based evolutionary algorithm: one scalar subproblem per weight vector", ""},
    {AlgorithmKind::iterated_greedy, "iterated-greedy",
     "iterated greedy on one objective: a constructed start, destruction and greedy "
     "reconstruction, insertion local search and acceptance at a constant temperature; every "
     "evaluated schedule is offered to the archive",
     "destruction of at least 1 job, an objective and a temperature"},
}};

// How the decomposition algorithm gives the subproblems their first schedules.
enum class Initialization {
  random,
  neh,
};

inline constexpr std::array<VariantInfo<Initialization>, 2> initializations{{
    {Initialization::random, "random", "every subproblem starts from a random schedule", ""},
    {Initialization::neh, "neh",
     "the subproblem with the largest makespan weight starts from an NEH construction, the one "
     "with the largest tardiness weight from an earliest-due-date order improved by insertion, "
     "the others from random schedules",
     ""},
}};

// The local search applied to the children of the decomposition algorithm.
enum class LocalSearch {
  none,
  insertion,
};

inline constexpr std::array<VariantInfo<LocalSearch>, 2> local_searches{{
    {LocalSearch::none, "none", "children are not improved", ""},
    {LocalSearch::insertion, "insertion",
     "a child is improved, with the local search probability, by first-improvement insertion "
     "local search under the scalarized objective of its subproblem",
     "a local search probability"},
}};

// The objective the iterated greedy minimises.
enum class SingleObjective {
  makespan,
  tardiness,
};

inline constexpr std::array<VariantInfo<SingleObjective>, 2> single_objectives{{
    {SingleObjective::makespan, "makespan", "the makespan", ""},
    {SingleObjective::tardiness, "tardiness", "the maximum tardiness, ties broken by the makespan",
     "two objectives"},
}};

// The destruction an iterated-greedy plan takes when it names none, and its temperature factor.
inline constexpr int default_iterated_greedy_destruction = 4;
inline constexpr double default_temperature = 0.4;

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
  // iteration's move (default_iterated_greedy_destruction when a plan names none).
  int destruction = 0;
  double destruction_probability = 0.1;  // of each mutation child, with destruction > 0
  // The iterated greedy's objective and temperature factor Tp: T = Tp * (sum of all
  // processing times) / (10 n m).
  SingleObjective objective = SingleObjective::makespan;
  double temperature = default_temperature;
};

// Whether `p` is a probability: within 0..1, not NaN.
constexpr bool is_probability(double p) {
  return p >= 0.0 && p <= 1.0;
}

// Why the program cannot carry out the algorithm values of `preset` (everything but its lists),
// or an empty text when it can.
constexpr std::string_view find_error_in_algorithm(const ExperimentPreset& preset) {
  if (preset.evaluation_budget < 0) return "the evaluation budget is negative";
  if (preset.objective_count < 1 || preset.objective_count > max_objective_count) {
    return "the objective count is outside 1..4";
  }
  if (preset.neighbourhood_size < 0 || preset.neighbourhood_size + 1 > max_neighbour_entries) {
    return "the neighbourhood size is outside 0..99";
  }
  if (preset.crossover_probability &&
      !(*preset.crossover_probability >= 0.0 && *preset.crossover_probability <= 1.0)) {
    return "the crossover probability is outside 0..1";
  }
  if (preset.replications < 1) return "the replication count is below 1";
  if (find_variant(algorithm_kinds, preset.kind) == nullptr) return "the algorithm kind is unknown";
  if (find_variant(initializations, preset.initialization) == nullptr) {
    return "the initialization is unknown";
  }
  if (find_variant(local_searches, preset.local_search) == nullptr) {
    return "the local search is unknown";
  }
  if (find_variant(single_objectives, preset.objective) == nullptr) {
    return "the objective is unknown";
  }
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
  if (preset.kind == AlgorithmKind::iterated_greedy) {
    if (preset.destruction < 1) return "the iterated greedy needs a destruction of at least 1";
    if (preset.objective == SingleObjective::tardiness && preset.objective_count < 2) {
      return "the iterated greedy on the tardiness needs two objectives";
    }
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
    if (fun_type_number(type) < 1 || fun_type_number(type) > 3) {
      return "a Fun_type is not 1, 2 or 3";
    }
  }
  for (const int p : preset.population_sizes) {
    if (p < 1 || p > max_subproblem_count) return "a population size is outside 1..1000";
  }
  return find_error_in_algorithm(preset);
}

}  // namespace karvo
