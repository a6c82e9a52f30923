#include "engine/generation_step.hpp"

#include "driver/settings.hpp"
#include "engine/reference_point.hpp"
#include "engine/scalarizing.hpp"
#include "engine/variation_operators.hpp"
#include "problem/schedule_evaluation.hpp"
#include "random/random_state.hpp"
#include "random/uniform_source.hpp"

namespace {

bool budget_spent() {
  return settings.evaluation_count >= settings.evaluation_budget;
}

// A uniformly drawn entry of the neighbour list among its first T, where T is the number of
// other subproblems the list holds (neighbourhood_size unless the run has fewer subproblems).
int draw_neighbour(const NeighbourList& neighbours) {
  const int t = neighbours.count - 1;
  const double u = draw_uniform(random_state.uniform_state);
  return neighbours.entries[static_cast<int>(u * t)];
}

// Evaluates a new child and passes it on, in order, to the reference point, the archive and
// the neighbourhood of subproblem i; one evaluation is spent.
void offer_child(Population& population, int i, Individual& child, NondominatedArchive& archive) {
  evaluate(child, settings.job_count, machine_count);
  update_reference_point(child);
  update_archive(child, archive);
  update_neighbours(population, i, child, archive);
  ++settings.evaluation_count;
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
    crossover(population[a].current, population[b].current, child);
    offer_child(population, i, child, archive);
  }
}

void mutation_pass(Population& population, NondominatedArchive& archive) {
  Individual child;
  for (int i = 0; i < settings.subproblem_count; ++i) {
    if (budget_spent()) return;
    const int drawn = draw_neighbour(population[i].neighbours);
    const int parent = settings.preset.mutation_parent == MutationParent::own ? i : drawn;
    child.clear();
    copy_sequence(population[parent].current, child);
    swap_mutation(child);
    offer_child(population, i, child, archive);
  }
}

void update_neighbours(Population& population, int i, const Individual& child,
                       const NondominatedArchive& archive) {
  Scale scale = compute_scale(archive);
  const NeighbourList& neighbours = population[i].neighbours;
  for (int e = 0; e < neighbours.count; ++e) {
    Subproblem& neighbour = population[neighbours.entries[e]];
    const double child_value =
        scalarize(child.objectives, neighbour.weight, neighbour.fun_type, scale);
    const double current_value =
        scalarize(neighbour.current.objectives, neighbour.weight, neighbour.fun_type, scale);
    if (child_value < current_value) neighbour.current = child;
  }
}
