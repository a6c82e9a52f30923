#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>

// The variants of the algorithm and of its input, each declared once: the enum, and one table
// giving every value its word in a plan, its meaning and the plan keys it needs. A switch over
// one of these enums has no default arm, so the compiler names every place a new value must be
// handled.
//
// A plan key listed in the needs of some values of a variant is read only under those values
// (and, listed by several variants, only where each has one of its listing values): a plan that
// gives it where none of its runs reads it is refused. Keys are named in full,
// "algorithm.temperature"; keys no value lists are read by every run.

namespace karvo {

template <typename Variant>
struct VariantInfo {
  Variant value;
  std::string_view word;                            // as a plan writes it
  std::string_view meaning;                         // one line, for --help and docs/plans.md
  std::span<const std::string_view> needs = {};     // keys read only under this value
  std::span<const std::string_view> required = {};  // of them, those a plan must give with it
};

// The entry of `value` in `table`; every value has one.
template <typename Variant, std::size_t N>
constexpr const VariantInfo<Variant>& variant_info(const std::array<VariantInfo<Variant>, N>& table,
                                                   Variant value) {
  for (const VariantInfo<Variant>& info : table) {
    if (info.value == value) return info;
  }
  return table[0];
}

// The value whose word is `word`, or none.
template <typename Variant, std::size_t N>
constexpr std::optional<Variant> variant_named(const std::array<VariantInfo<Variant>, N>& table,
                                               std::string_view word) {
  for (const VariantInfo<Variant>& info : table) {
    if (info.word == word) return info.value;
  }
  return std::nullopt;
}

// The scalarizing function of a subproblem, known to the user by its number (`Fun_type`).
enum class ScalarizingType {
  boundary_intersection = 1,
  weighted_sum = 2,
  weighted_tchebycheff = 3,
};

inline constexpr std::array<VariantInfo<ScalarizingType>, 3> scalarizing_types{{
    {ScalarizingType::boundary_intersection, "1",
     "boundary intersection: d1 + d2 / m from the reference point along the weight"},
    {ScalarizingType::weighted_sum, "2", "weighted sum of the normalised objectives"},
    {ScalarizingType::weighted_tchebycheff, "3",
     "weighted Tchebycheff: the largest weighted normalised objective"},
}};

constexpr int fun_type_number(ScalarizingType type) {
  return static_cast<int>(type);
}

// The type numbered `number`, or none.
constexpr std::optional<ScalarizingType> scalarizing_type_numbered(int number) {
  for (const VariantInfo<ScalarizingType>& info : scalarizing_types) {
    if (fun_type_number(info.value) == number) return info.value;
  }
  return std::nullopt;
}

// Whose current schedule a mutation child starts from.
enum class MutationParent {
  own,
  neighbour,
};

inline constexpr std::array<VariantInfo<MutationParent>, 2> mutation_parents{{
    {MutationParent::own, "own", "mutate the subproblem's own schedule"},
    {MutationParent::neighbour, "neighbour", "mutate the schedule of the drawn neighbour"},
}};

// How update_reference_point moves the reference point.
enum class ReferencePointRule {
  improvement,
  decay,
};

inline constexpr std::array<VariantInfo<ReferencePointRule>, 2> reference_point_rules{{
    {ReferencePointRule::improvement, "improvement",
     "a component the schedule beats becomes 0.8 times its objective"},
    {ReferencePointRule::decay, "decay",
     "beaten components take the objective, then every component shrinks by 0.8"},
}};

// The layout of an instance file.
enum class InstanceFormat {
  karvo,
  taillard,
  pairs,
  reldue,
};

// The karvo layout carries no size, the pairs layout no due dates; a Taillard file's due dates
// may come from another seed than its header's.
inline constexpr std::array<std::string_view, 2> karvo_format_needs{"instance.jobs",
                                                                    "instance.machines"};
inline constexpr std::array<std::string_view, 1> due_date_seed_needs{"instance.due_date_seed"};

inline constexpr std::array<VariantInfo<InstanceFormat>, 4> instance_formats{{
    {InstanceFormat::karvo, "karvo",
     "the project's layout: n x m times job by job, then n due dates, then n weights or none",
     karvo_format_needs, karvo_format_needs},
    {InstanceFormat::taillard, "taillard",
     "Taillard's published layout; due dates continue his generator from the header's seed",
     due_date_seed_needs},
    {InstanceFormat::pairs, "pairs",
     "'jobs machines', then one line of 'machine time' pairs per job; no due dates",
     due_date_seed_needs, due_date_seed_needs},
    {InstanceFormat::reldue, "reldue",
     "the due-date layout of Taillard's instances (DD_Ta001 .. DD_Ta110): 'jobs machines', one "
     "line of 'machine time' pairs per job, the word Reldue, then '-1 due_date -1 weight' per "
     "job"},
}};

// The algorithm a run carries out.
enum class AlgorithmKind {
  decomposition,
  iterated_greedy,
  epsilon_greedy,
  pareto_local_search,
  restarted_pareto_greedy,
  two_phase_pareto_search,
};

// What each algorithm reads beyond the keys both read (the instances, the budget, the objective
// count, the destruction, the replications, snapshots and time log): the decomposition its
// scalarizing types, weights and variation, the iterated greedy its objective and temperature.
inline constexpr std::array<std::string_view, 12> decomposition_needs{
    "experiment.fun_types",
    "experiment.population_sizes",
    "algorithm.neighbourhood_size",
    "algorithm.crossover",
    "algorithm.mutation_parent",
    "algorithm.reference_point",
    "algorithm.first_generation",
    "algorithm.initialization",
    "algorithm.local_search",
    "algorithm.destruction_probability",
    "weights.source",
    "weights.checksums"};
inline constexpr std::array<std::string_view, 2> iterated_greedy_needs{"algorithm.objective",
                                                                       "algorithm.temperature"};
// The multi-objective searches read the temperature of their iterated greedies; the Pareto local
// search alone reads the set it starts from, which it must be given.
inline constexpr std::array<std::string_view, 1> temperature_needs{"algorithm.temperature"};
inline constexpr std::array<std::string_view, 1> start_fronts_needs{"algorithm.start_fronts"};

inline constexpr std::array<VariantInfo<AlgorithmKind>, 6> algorithm_kinds{{
    {AlgorithmKind::decomposition, "decomposition",
     "the decomposition-based evolutionary algorithm: one scalar subproblem per weight vector",
     decomposition_needs},
    {AlgorithmKind::iterated_greedy, "iterated-greedy",
     "iterated greedy on one objective: a constructed start, destruction and greedy "
     "reconstruction, insertion local search and acceptance at a constant temperature; every "
     "evaluated schedule is offered to the archive",
     iterated_greedy_needs},
    {AlgorithmKind::epsilon_greedy, "epsilon-greedy",
     "epsilon-constraint iterated greedy: an iterated greedy on each objective, then on bounds of "
     "objective 0 aimed at the front's largest gaps, minimising (max(0, f0 - bound), f1, f0); "
     "then a Pareto local search of the archive",
     temperature_needs},
    {AlgorithmKind::pareto_local_search, "pareto-local-search",
     "Pareto local search over insertion moves from the schedules of start_fronts",
     start_fronts_needs, start_fronts_needs},
    {AlgorithmKind::restarted_pareto_greedy, "restarted-pareto-greedy",
     "the restarted iterated Pareto greedy of Minella, Ruiz and Ciavotta (2011): Pareto "
     "destruction and reconstruction of selected front members, a Pareto insertion local search "
     "and restarts"},
    {AlgorithmKind::two_phase_pareto_search, "two-phase-pareto-search",
     "the two-phase local search + Pareto local search of Dubois-Lacoste, Lopez-Ibanez and "
     "Stuetzle (2011): iterated greedies on weighted sums aimed at the front's largest gaps, "
     "then a Pareto local search over insertion and exchange moves",
     temperature_needs},
}};

// How the decomposition algorithm gives the subproblems their first schedules.
enum class Initialization {
  random,
  neh,
};

inline constexpr std::array<VariantInfo<Initialization>, 2> initializations{{
    {Initialization::random, "random", "every subproblem starts from a random schedule"},
    {Initialization::neh, "neh",
     "the subproblem with the largest weight of each objective starts from that objective's "
     "construction (NEH for the makespan, Liu and Reeves' LR for the flowtime, a due-date order "
     "improved by insertion for a tardiness), the others from random schedules"},
}};

// The local search applied to the children of the decomposition algorithm.
enum class LocalSearch {
  none,
  insertion,
};

inline constexpr std::array<std::string_view, 1> insertion_needs{
    "algorithm.local_search_probability"};

inline constexpr std::array<VariantInfo<LocalSearch>, 2> local_searches{{
    {LocalSearch::none, "none", "children are not improved"},
    {LocalSearch::insertion, "insertion",
     "a child is improved, with the local search probability, by first-improvement insertion "
     "local search under the scalarized objective of its subproblem",
     insertion_needs},
}};

// An objective of a schedule, to be minimised; each is a function of the jobs' completion times
// C_j on the last machine (with their due dates d_j and weights w_j; T_j = max(0, C_j - d_j)).
enum class Objective {
  makespan,
  total_flowtime,
  maximum_tardiness,
  total_tardiness,
  total_weighted_tardiness,
};

inline constexpr std::array<VariantInfo<Objective>, 5> all_objectives{{
    {Objective::makespan, "makespan", "the makespan, C_max = max C_j"},
    {Objective::total_flowtime, "total_flowtime", "the total flowtime, the sum of all C_j"},
    {Objective::maximum_tardiness, "maximum_tardiness", "the maximum tardiness, max T_j"},
    {Objective::total_tardiness, "total_tardiness", "the total tardiness, the sum of all T_j"},
    {Objective::total_weighted_tardiness, "total_weighted_tardiness",
     "the total weighted tardiness, the sum of all w_j T_j"},
}};

// The objective's short name: in the headers of the run files, in the iterated greedy's
// `objective` and in its runs' names. It is the objective's word, but "tardiness" for the maximum
// tardiness, as files named it when it was the only tardiness objective.
constexpr std::string_view objective_label(Objective objective) {
  return objective == Objective::maximum_tardiness ? "tardiness"
                                                   : variant_info(all_objectives, objective).word;
}

// The table of the iterated greedy's `objective`: the objectives under their short names.
inline constexpr std::array<VariantInfo<Objective>, all_objectives.size()> objective_labels = [] {
  std::array<VariantInfo<Objective>, all_objectives.size()> table = all_objectives;
  for (VariantInfo<Objective>& info : table) info.word = objective_label(info.value);
  return table;
}();

// Whether the objective reads the due dates.
constexpr bool is_tardiness(Objective objective) {
  switch (objective) {
    case Objective::makespan:
    case Objective::total_flowtime:
      return false;
    case Objective::maximum_tardiness:
    case Objective::total_tardiness:
    case Objective::total_weighted_tardiness:
      return true;
  }
  return true;
}

// The destruction an iterated-greedy plan takes when it names none, and its temperature factor.
inline constexpr int default_iterated_greedy_destruction = 4;
inline constexpr double default_temperature = 0.4;

}  // namespace karvo
