#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/settings.hpp"
#include "engine/evaluation_road.hpp"
#include "engine/greedy_insertion.hpp"
#include "engine/insertion_local_search.hpp"
#include "engine/timed_phases.hpp"
#include "engine/variation_operators.hpp"
#include "random/integer_source.hpp"
#include "random/random_state.hpp"
#include "random/uniform_source.hpp"
#include "records/individual.hpp"

// Every random draw of a decomposition run after its seed step, in order, written once: the
// random start schedules, then per generation the crossover pass and the mutation pass. The
// stages are written over a road, what is done with the schedules they draw. The run itself
// takes them with a road that evaluates and offers every schedule (initialization.cpp,
// generation_step.cpp); the replay of a run's draws under sweep seeding takes them with one that
// only counts the evaluations the schedules would spend (draw_schedule.cpp). A road draws nothing
// itself, so a draw added to a stage here is made by the run and by its replay alike.
//
// The stages read the run's values from the settings (preset, job_count, subproblem_count,
// max_generations) and test the budget against settings.evaluation_count, which the road's
// evaluations move on.

namespace karvo {

// What the random start does with the schedules it draws.
template <typename Road>
concept StartRoad = requires(Road road, int i) {
  // The schedule that subproblem i's random start is drawn into.
  { road.start_schedule(i) } -> std::same_as<Individual&>;
  // With initialization = random: subproblem i's start evaluated and offered, one evaluation.
  road.evaluate_start(i);
  // With initialization = neh, once every start is drawn: the constructions of the end
  // subproblems and the evaluations of the other starts, while the budget lasts.
  road.construct_starts();
};

// What the generation passes do with the children they draw. `parent` is the subproblem whose
// schedule a child is made from, `i` the subproblem the child is made for.
template <typename Road>
concept ChildRoad = requires(Road road, int i, int parent, double u, SearchBounds bounds) {
  // The member of subproblem i's neighbourhood that the draw u in [0, 1) picks.
  { road.neighbour(i, u) } -> std::same_as<int>;
  { road.schedule(parent) } -> std::same_as<const Individual&>;
  { road.child() } -> std::same_as<Individual&>;
  // A child is about to be made from the parent's schedule.
  road.begin_child(parent);
  // The child made a copy of the parent's schedule, with its objectives cleared.
  road.copy_to_child(parent);
  // Without local search: the child evaluated, offered to the reference point and the archive,
  // given to the neighbourhood of i, and counted; one evaluation.
  road.offer_child(i, parent);
  // With local search: the same but for the neighbour update, which follows the search.
  road.evaluate_child(i, parent);
  // The child improved by the insertion local search under subproblem i's objective, within
  // the bounds.
  road.local_search(i, bounds);
  // The child given to the neighbourhood of i.
  road.update_neighbours(i);
  // Where a destruction leaves the jobs kept and those removed, and the child rebuilt from them
  // under subproblem i's objective; false when the budget ends before the child is complete.
  { road.kept() } -> std::same_as<std::vector<std::int32_t>&>;
  { road.removed() } -> std::same_as<std::vector<std::int32_t>&>;
  { road.reconstruct(i) } -> std::same_as<bool>;
};

// Every subproblem's random start, drawn in index order before anything is evaluated: n
// draw_index values each (randomize_sequence). With initialization = random each is evaluated
// as it is drawn; with neh the constructions follow once all are drawn, and draw nothing.
template <StartRoad Road>
void draw_start_schedules(Road& road) {
  const int count = settings.subproblem_count;
  switch (settings.preset.initialization) {
    case Initialization::random:
      for (int i = 0; i < count; ++i) {
        Individual& start = road.start_schedule(i);
        start.clear();
        randomize_sequence(start);
        road.evaluate_start(i);
      }
      return;
    case Initialization::neh:
      for (int i = 0; i < count; ++i) {
        Individual& start = road.start_schedule(i);
        start.clear();
        randomize_sequence(start);
      }
      road.construct_starts();
      return;
  }
}

// The chance that a child gets the local search: the plan's probability, or with the adaptive
// effort adaptive_search_probability of the run's job count.
inline double local_search_probability_of_run() {
  const std::optional<double>& probability = settings.preset.local_search_probability;
  return probability.has_value() ? *probability : adaptive_search_probability(settings.job_count);
}

// The end of a child's road with the memetic options, after its own evaluations: with local
// search and while the budget lasts, one draw_uniform, below the local search probability the
// local search, which with the plan's probability is the whole search from the child's first
// job and with the adaptive effort first draws the position it starts at, draw_index(n), and
// tries at most adaptive_search_tries jobs; then the neighbour update.
template <ChildRoad Road>
void improve_and_update(Road& road, int i) {
  const ExperimentPreset& preset = settings.preset;
  if (preset.local_search == LocalSearch::insertion && !budget_spent() &&
      draw_uniform(random_state.uniform_state) < local_search_probability_of_run()) {
    SearchBounds bounds;
    if (!preset.local_search_probability.has_value()) {
      bounds.first = draw_index(settings.job_count);
      bounds.most_tries = adaptive_search_tries(
          counted_pace() ? preset.evaluation_budget : settings.estimated_budget,
          settings.subproblem_count, settings.job_count);
    }
    road.local_search(i, bounds);
  }
  road.update_neighbours(i);
}

// A child's road once it is made: without local search as the passes have always run, else
// evaluated before improve_and_update, whose evaluations follow its own.
template <ChildRoad Road>
void offer(Road& road, int i, int parent) {
  if (settings.preset.local_search == LocalSearch::none) {
    road.offer_child(i, parent);
    return;
  }
  road.evaluate_child(i, parent);
  improve_and_update(road, i);
}

// Subproblems in index order, while the budget lasts, each get a child crossed from the
// schedules of two drawn members of their neighbourhood: with a crossover probability, first
// one draw_uniform that must be below it; the two neighbour draws; the cut points
// (two_point_crossover); then the child's road.
template <ChildRoad Road>
void crossover_pass_over(Road& road) {
  const std::optional<double>& probability = settings.preset.crossover_probability;
  for (int i = 0; i < settings.subproblem_count; ++i) {
    if (budget_spent()) return;
    if (probability.has_value() && !(draw_uniform(random_state.uniform_state) < *probability)) {
      continue;
    }
    const int a = road.neighbour(i, draw_uniform(random_state.uniform_state));
    const int b = road.neighbour(i, draw_uniform(random_state.uniform_state));
    road.begin_child(a);
    crossover(road.schedule(a), road.schedule(b), road.child());
    offer(road, i, a);
  }
}

// Every subproblem in index order, while the budget lasts, gets a child of the preset's mutation
// parent: one neighbour draw; with a destruction, one draw_uniform, below the destruction
// probability the destruction move (its removed positions drawn by destroy, its reconstruction
// drawing nothing), which ends the pass when the budget ends within it; else the two swap
// positions (swap_mutation); then the child's road.
template <ChildRoad Road>
void mutation_pass_over(Road& road) {
  const ExperimentPreset& preset = settings.preset;
  for (int i = 0; i < settings.subproblem_count; ++i) {
    if (budget_spent()) return;
    const int drawn = road.neighbour(i, draw_uniform(random_state.uniform_state));
    const int parent = preset.mutation_parent == MutationParent::own ? i : drawn;
    if (preset.destruction > 0 &&
        draw_uniform(random_state.uniform_state) < preset.destruction_probability) {
      destroy(road.schedule(parent), preset.destruction, road.kept(), road.removed());
      if (!road.reconstruct(i)) return;
      improve_and_update(road, i);
      continue;
    }
    road.begin_child(parent);
    road.copy_to_child(parent);
    swap_mutation(road.child());
    offer(road, i, parent);
  }
}

// Whether a timed run ends before generation g: when g is above the generation limit that a
// budget of the evaluations spent so far gives, the budget becomes that count. A run that
// reaches generation g with a budget of that count goes on only if g is within its limit; so,
// ended by this rule or by its time at an evaluation, a timed run makes exactly the decisions of
// the run whose budget is its final count, generation limit included. A run without a time
// limit never ends here.
inline bool timed_run_ends_before(long long g) {
  if (!is_timed(settings.preset)) return false;
  if (g <= settings.evaluation_count / settings.population_size) return false;
  int& budget = settings.preset.evaluation_budget;
  budget = std::min(budget, settings.evaluation_count);
  return true;
}

// The adaptive local search effort of a run without its budget ahead of time reads the
// estimated_budget of the evaluations taken before its first generation, and taken again before
// each next one while the run is within budget_estimate_share of its CPU time.
inline void estimate_budget_before(std::int64_t g) {
  const ExperimentPreset& preset = settings.preset;
  if (counted_pace() || preset.local_search != LocalSearch::insertion ||
      preset.local_search_probability) {
    return;
  }
  if (g == preset.first_generation || estimates_budget_again()) {
    settings.estimated_budget = estimated_budget();
  }
}

// Generations from the plan's first to max_generations, each a crossover pass and a mutation
// pass, until the budget is spent; the number of the generation that spent it, if one did.
// The count runs in 64 bits: a plan may number its generations up to the largest int.
template <ChildRoad Road>
std::optional<int> generations_over(Road& road) {
  if (timed_run_ends_before(settings.preset.first_generation)) return std::nullopt;
  for (std::int64_t g = settings.preset.first_generation; g <= settings.max_generations; ++g) {
    estimate_budget_before(g);
    crossover_pass_over(road);
    mutation_pass_over(road);
    timed_run_ends_before(g + 1);
    if (budget_spent()) return static_cast<int>(g);
  }
  return std::nullopt;
}

// The generation limit of a run: evaluation_budget / population_size.
constexpr int generation_limit(const ExperimentPreset& preset, int population_size) {
  return preset.evaluation_budget / population_size;
}

}  // namespace karvo
