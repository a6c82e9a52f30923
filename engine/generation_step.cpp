#include "engine/generation_step.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/settings.hpp"
#include "engine/neighbour_update.hpp"
#include "engine/reference_point.hpp"
#include "engine/scalarizing.hpp"
#include "engine/snapshots.hpp"
#include "engine/variation_operators.hpp"
#include "problem/schedule_evaluation.hpp"
#include "random/random_state.hpp"
#include "random/uniform_source.hpp"

namespace karvo {

namespace {

bool budget_spent() {
  return settings.evaluation_count >= settings.preset.evaluation_budget;
}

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

}  // namespace

void crossover_pass(Population& population, NondominatedArchive& archive) {
  const auto& probability = settings.preset.crossover_probability;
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
    offer_child(population, i, child, a, archive);
  }
}

void mutation_pass(Population& population, NondominatedArchive& archive) {
  Individual child;
  for (int i = 0; i < settings.subproblem_count; ++i) {
    if (budget_spent()) return;
    const int drawn = draw_neighbour(population[i].neighbours);
    const int parent = settings.preset.mutation_parent == MutationParent::own ? i : drawn;
    prefetch_remembered(parent);
    // A cleared child with the parent's sequence: copy_sequence writes every sequence entry
    // that clear() would set to 0, so only the objectives need clearing.
    std::fill_n(child.objectives.begin(), settings.preset.objective_count, 0);
    copy_sequence(population[parent].current, child);
    swap_mutation(child);
    offer_child(population, i, child, parent, archive);
  }
}

}  // namespace karvo
