#include "engine/generation_step.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

#include "core/settings.hpp"
#include "engine/evaluation_road.hpp"
#include "engine/greedy_insertion.hpp"
#include "engine/insertion_local_search.hpp"
#include "engine/neighbour_update.hpp"
#include "engine/reference_point.hpp"
#include "engine/scalarizing.hpp"
#include "engine/schedule_judge.hpp"
#include "engine/snapshots.hpp"
#include "engine/variation_operators.hpp"
#include "problem/schedule_evaluation.hpp"
#include "random/random_state.hpp"
#include "random/uniform_source.hpp"

namespace karvo {

namespace {

// A uniformly drawn entry of the neighbour list among its first T, where T is the number of
// other subproblems the list holds (neighbourhood_size unless the run has fewer subproblems).
int draw_neighbour(const NeighbourList& neighbours) {
  const int t = neighbours.count - 1;
  const double u = draw_uniform(random_state.uniform_state);
  return neighbours.entries[static_cast<int>(u * t)];
}

// Evaluates a new child made from the current schedule of subproblem `parent` and passes it
// on, in order, to the reference point, the archive and the neighbourhood of subproblem i; one
// evaluation is spent. The evaluation starts after the prefix the child shares with its
// parent, whose evaluation is remembered.
void offer_child(Population& population, int i, Individual& child, int parent,
                 NondominatedArchive& archive) {
  evaluate_remembered(child, parent, settings.job_count, settings.machine_count);
  update_reference_point(child);
  update_archive(child, archive);
  update_neighbours(population, i, child, archive);
  ++settings.evaluation_count;
  note_evaluation(archive);
}

// Whether the mutation pass makes insertion moves; without the memetic options the passes run
// as they always have.
bool memetic(const ExperimentPreset& preset) {
  return preset.local_search != LocalSearch::none || preset.destruction > 0;
}

// The end of a child's road with the memetic options, after its evaluations were counted and
// its schedules offered: while the budget lasts and with local search, one draw_uniform, and
// below the local search probability the insertion local search under subproblem i's
// scalarized objective; then the neighbour update with the child as it stands.
void improve_and_update(Population& population, int i, Individual& child,
                        NondominatedArchive& archive, InsertionScratch& scratch) {
  const ExperimentPreset& preset = settings.preset;
  if (preset.local_search == LocalSearch::insertion && !budget_spent() &&
      draw_uniform(random_state.uniform_state) < preset.local_search_probability) {
    ScheduleJudge judge = scalarized_judge(population[i], archive);
    // The remembered evaluation is of the child before the search.
    if (insertion_local_search(scratch, child, judge, archive)) forget_last_evaluation();
  }
  update_neighbours(population, i, child, archive);
}

// offer_child with the memetic options: the child is counted before improve_and_update, whose
// evaluations follow its own.
void offer_improved_child(Population& population, int i, Individual& child, int parent,
                          NondominatedArchive& archive, InsertionScratch& scratch) {
  evaluate_remembered(child, parent, settings.job_count, settings.machine_count);
  update_reference_point(child);
  update_archive(child, archive);
  ++settings.evaluation_count;
  note_evaluation(archive);
  improve_and_update(population, i, child, archive, scratch);
}

// The destruction move of subproblem i as its mutation: the parent's schedule less the drawn
// jobs, rebuilt by reinserting each at its best position under subproblem i's scalarized
// objective; the positions of the last reinsertion are offered, and the best of them is the
// child. False when the budget ends before the child is complete.
bool offer_destruction_child(Population& population, int i, int parent, Individual& child,
                             NondominatedArchive& archive, InsertionScratch& scratch) {
  destroy(population[parent].current, settings.preset.destruction, scratch.kept, scratch.removed);
  ScheduleJudge judge = scalarized_judge(population[i], archive);
  if (!reconstruct(scratch, scratch.kept, scratch.removed, judge, archive, child,
                   EvaluationPurpose::construction)) {
    return false;
  }
  forget_last_evaluation();
  improve_and_update(population, i, child, archive, scratch);
  return true;
}

}  // namespace

void crossover_pass(Population& population, NondominatedArchive& archive) {
  const auto& probability = settings.preset.crossover_probability;
  std::optional<InsertionScratch> scratch;
  if (settings.preset.local_search != LocalSearch::none) scratch.emplace();
  Individual child;
  for (int i = 0; i < settings.subproblem_count; ++i) {
    if (budget_spent()) return;
    if (probability.has_value() && !(draw_uniform(random_state.uniform_state) < *probability)) {
      continue;
    }
    const NeighbourList& neighbours = population[i].neighbours;
    const int a = draw_neighbour(neighbours);
    const int b = draw_neighbour(neighbours);
    prefetch_remembered(a);
    crossover(population[a].current, population[b].current, child);
    if (scratch) {
      offer_improved_child(population, i, child, a, archive, *scratch);
    } else {
      offer_child(population, i, child, a, archive);
    }
  }
}

void mutation_pass(Population& population, NondominatedArchive& archive) {
  const ExperimentPreset& preset = settings.preset;
  std::optional<InsertionScratch> scratch;
  if (memetic(preset)) scratch.emplace();
  Individual child;
  for (int i = 0; i < settings.subproblem_count; ++i) {
    if (budget_spent()) return;
    const int drawn = draw_neighbour(population[i].neighbours);
    const int parent = preset.mutation_parent == MutationParent::own ? i : drawn;
    // With destruction, one draw_uniform decides between the destruction move and the swap.
    if (preset.destruction > 0 &&
        draw_uniform(random_state.uniform_state) < preset.destruction_probability) {
      if (!offer_destruction_child(population, i, parent, child, archive, *scratch)) return;
      continue;
    }
    prefetch_remembered(parent);
    // A cleared child with the parent's sequence: copy_sequence writes every sequence entry
    // that clear() would set to 0, so only the objectives need clearing.
    std::fill_n(child.objectives.begin(), settings.preset.objective_count, 0);
    copy_sequence(population[parent].current, child);
    swap_mutation(child);
    if (preset.local_search != LocalSearch::none) {
      offer_improved_child(population, i, child, parent, archive, *scratch);
    } else {
      offer_child(population, i, child, parent, archive);
    }
  }
}

}  // namespace karvo
