#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#include "core/limits.hpp"
#include "core/value_range.hpp"
#include "core/variants.hpp"

namespace karvo {

// The two objectives of a study, objective 0 and objective 1 of every schedule.
using ObjectivePair = std::array<Objective, 2>;

// The pair of the two programs, and of every plan that names none.
inline constexpr ObjectivePair default_objectives{Objective::makespan,
                                                  Objective::maximum_tardiness};

// An experiment plan: the values swept and the algorithm variant every run of it uses. The
// record owns its lists.
struct ExperimentPreset {
  std::vector<int> job_counts;             // job counts swept, in this order
  std::vector<ScalarizingType> fun_types;  // scalarizing-function types swept
  std::vector<int> population_sizes;       // population sizes swept; each names a weights file
  int replications = 1;                    // runs per combination, numbered from 1
  int evaluation_budget = 100000;          // evaluations per run, initialization included
  int neighbourhood_size = 10;             // T, nearest other subproblems in a neighbourhood
  int objective_count = 2;                 // objectives per schedule
  ObjectivePair objectives = default_objectives;  // what objectives 0 and 1 of a schedule are
  std::optional<double> crossover_probability;    // none: every subproblem gets a crossover child
  MutationParent mutation_parent = MutationParent::own;  // start of each mutation child
  ReferencePointRule reference_point_rule = ReferencePointRule::improvement;
  int first_generation = 0;  // number of the first generation of a run
  bool time_log = false;     // whether each run appends its duration to a log
  AlgorithmKind kind = AlgorithmKind::decomposition;
  // The decomposition algorithm's memetic options, each off by default. The iterated greedy
  // ignores them (it always starts from a construction and always searches).
  Initialization initialization = Initialization::random;
  LocalSearch local_search = LocalSearch::none;
  // Of each child, with local_search = insertion, each search going on to a local optimum; none:
  // the adaptive effort, whose probability and bound on each search follow from the job count,
  // the budget and the subproblem count (engine/insertion_local_search.hpp). A fixed 0.01 was
  // chosen on ta021-ta030 (population 100, type 3, initialization = neh, 100000 evaluations):
  // 0.003, 0.01, 0.03 and 0.1 gave mean best-makespan gaps of 0.71-0.82%, and 0.01 the most runs
  // within 0.3% of the best-known value (18%, against 13-18%). From 100 jobs on, a few searches
  // of n^2 positions or more take nearly the whole budget, and the run's hypervolume falls below
  // that of the algorithm without the local search.
  std::optional<double> local_search_probability = std::nullopt;
  // Jobs removed by a destruction move (at most job count - 1 are): in the decomposition
  // algorithm a mutation with destruction_probability, 0 for none; in the iterated greedy every
  // iteration's move (iterated_greedy_destruction: 0 takes the published choice).
  int destruction = 0;
  double destruction_probability = 0.1;  // of each mutation child, with destruction > 0
  // The iterated greedy's objective, one of the pair, and temperature factor Tp: T = Tp * (sum
  // of all processing times) / (10 n m).
  Objective objective = Objective::makespan;
  double temperature = default_temperature;
  // Limits of the CPU time of a run, beside the evaluation budget, 0 for none: t of the field's
  // n * m / 2 * t milliseconds, or an absolute number of seconds. A run ends at the first
  // evaluation counted after its limit has passed, or when the budget is spent.
  double time_limit = 0.0;
  double time_limit_seconds = 0.0;

  friend bool operator==(const ExperimentPreset&, const ExperimentPreset&) = default;
};

// The jobs each move of the iterated greedy destroys: the plan's destruction, or the published
// choice when it names none (0).
constexpr int iterated_greedy_destruction(const ExperimentPreset& preset) {
  return preset.destruction > 0 ? preset.destruction : default_iterated_greedy_destruction;
}

// Whether the runs of `preset` end at a limit of CPU time, which makes their results depend on
// the machine.
constexpr bool is_timed(const ExperimentPreset& preset) {
  return preset.time_limit > 0.0 || preset.time_limit_seconds > 0.0;
}

// The CPU seconds a run of n jobs on m machines may take under `preset`: n * m / 2 * t
// milliseconds, or the absolute limit; 0 for none.
constexpr double time_limit_of_run(const ExperimentPreset& preset, int n, int m) {
  if (preset.time_limit > 0.0)
    return (static_cast<double>(n) * m / 2.0 * preset.time_limit) / 1000.0;
  return preset.time_limit_seconds;
}

// The position of `objective` in the pair, or -1.
constexpr int objective_index(const ObjectivePair& pair, Objective objective) {
  for (int k = 0; k < static_cast<int>(pair.size()); ++k) {
    if (pair[k] == objective) return k;
  }
  return -1;
}

// The keys the destruction moves of the decomposition algorithm read, with destruction above 0.
inline constexpr std::array<std::string_view, 1> destruction_move_needs{
    "algorithm.destruction_probability"};

// Whether the runs of `algorithm` differ by type and population: those of the decomposition
// algorithm do; every other kind reads neither, and a plan's runs of it come once, with its
// first type and population.
constexpr bool runs_by_type_and_population(const ExperimentPreset& algorithm) {
  return algorithm.kind == AlgorithmKind::decomposition;
}

// The values each member of the preset may take, read by the plan keys and by the checks below.
// Crossover needs two jobs and a sequence holds max_job_count; a neighbourhood and its
// subproblem fill max_neighbour_entries; the population holds max_subproblem_count.
inline constexpr IntegerRange job_count_range{"a job count", min_instance_jobs, max_instance_jobs};
inline constexpr IntegerRange machine_count_range{"a machine count", min_instance_machines,
                                                  max_instance_machines};
// The seeds of Taillard's generator: 1 to its modulus - 1.
inline constexpr IntegerRange due_date_seed_range{"a due-date seed", 1, 2147483646};
inline constexpr IntegerRange runs_per_task_range{"the runs per task", 1, 1000000};
inline constexpr IntegerRange fun_type_range{"a Fun_type", 1,
                                             static_cast<std::int64_t>(scalarizing_types.size())};
inline constexpr IntegerRange population_size_range{"a population size", 1, max_subproblem_count};
inline constexpr IntegerRange replications_range{"the replication count", 1, max_replications};
inline constexpr IntegerRange evaluation_budget_range{"the evaluation budget", 0,
                                                      std::numeric_limits<int>::max()};
// The problem has two objectives, the makespan and the maximum tardiness.
inline constexpr IntegerRange objective_count_range{"the objective count", 2, 2};
inline constexpr IntegerRange neighbourhood_size_range{"the neighbourhood size", 0,
                                                       max_neighbour_entries - 1};
inline constexpr RealRange crossover_probability_range{"the crossover probability", 0.0, 1.0};
inline constexpr RealRange local_search_probability_range{"the local search probability", 0.0, 1.0};
inline constexpr IntegerRange destruction_range{"the destruction", 0, max_job_count - 1};
inline constexpr RealRange destruction_probability_range{"the destruction probability", 0.0, 1.0};
inline constexpr RealRange temperature_range{"the temperature", 0.0,
                                             std::numeric_limits<double>::max()};
// A limit of a day at most: n * m / 2 * t milliseconds of 1000 jobs on 100 machines.
inline constexpr RealRange time_limit_range{"the time limit factor", 0.0, 1728.0};
inline constexpr RealRange time_limit_seconds_range{"the time limit in seconds", 0.0, 86400.0};

// The scalarizing types are numbered 1 to N, as fun_type_range says.
static_assert([] {
  for (std::size_t i = 0; i < scalarizing_types.size(); ++i) {
    if (fun_type_number(scalarizing_types[i].value) != static_cast<int>(i) + 1) return false;
  }
  return true;
}());

// Whether `value` lies outside `range`; if so, `why` says so.
template <typename Number>
constexpr bool outside(const ValueRange<Number>& range, Number value, ShortText& why) {
  if (range.holds(value)) return false;
  why = range.refusal(value);
  return true;
}

// Why the program cannot carry out the algorithm values of `preset` (everything but its lists),
// or an empty text when it can: the first value outside its range, "the neighbourhood size must
// be 0 to 99, found 100".
constexpr ShortText find_error_in_algorithm(const ExperimentPreset& preset) {
  ShortText why;
  const std::optional<double>& crossover = preset.crossover_probability;
  if (outside(evaluation_budget_range, std::int64_t{preset.evaluation_budget}, why) ||
      outside(objective_count_range, std::int64_t{preset.objective_count}, why) ||
      outside(neighbourhood_size_range, std::int64_t{preset.neighbourhood_size}, why) ||
      (crossover && outside(crossover_probability_range, *crossover, why)) ||
      outside(replications_range, std::int64_t{preset.replications}, why) ||
      (preset.local_search_probability &&
       outside(local_search_probability_range, *preset.local_search_probability, why)) ||
      outside(destruction_range, std::int64_t{preset.destruction}, why) ||
      outside(destruction_probability_range, preset.destruction_probability, why) ||
      outside(temperature_range, preset.temperature, why) ||
      outside(time_limit_range, preset.time_limit, why) ||
      outside(time_limit_seconds_range, preset.time_limit_seconds, why)) {
    return why;
  }
  if (preset.time_limit > 0.0 && preset.time_limit_seconds > 0.0) {
    return ShortText("give one of the time limit factor and the time limit in seconds, not both");
  }
  if (preset.objectives[0] == preset.objectives[1]) {
    return ShortText("the two objectives must differ, found ")
        .add(variant_info(all_objectives, preset.objectives[0]).word)
        .add(" twice");
  }
  if (preset.kind == AlgorithmKind::iterated_greedy &&
      objective_index(preset.objectives, preset.objective) < 0) {
    return ShortText("the iterated greedy's objective ")
        .add(objective_label(preset.objective))
        .add(" is not one of the plan's objectives");
  }
  return {};
}

// Why the program cannot carry out `preset`, or an empty text when it can: every list filled,
// every value within its range above.
constexpr ShortText find_error_in(const ExperimentPreset& preset) {
  if (preset.job_counts.empty()) return ShortText("the plan lists no job count");
  if (preset.fun_types.empty()) return ShortText("the plan lists no Fun_type");
  if (preset.population_sizes.empty()) return ShortText("the plan lists no population size");
  ShortText why;
  for (const int n : preset.job_counts) {
    if (outside(job_count_range, std::int64_t{n}, why)) return why;
  }
  for (const ScalarizingType type : preset.fun_types) {
    if (outside(fun_type_range, std::int64_t{fun_type_number(type)}, why)) return why;
  }
  for (const int p : preset.population_sizes) {
    if (outside(population_size_range, std::int64_t{p}, why)) return why;
  }
  return find_error_in_algorithm(preset);
}

}  // namespace karvo
