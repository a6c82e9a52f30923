#include "engine/draw_schedule.hpp"

#include <algorithm>

#include "engine/greedy_insertion.hpp"
#include "engine/variation_operators.hpp"
#include "random/integer_source.hpp"
#include "random/random_state.hpp"
#include "random/seed_schedule.hpp"
#include "random/uniform_source.hpp"

namespace karvo {

bool run_draws_replayable(const ExperimentPreset& preset) {
  switch (preset.kind) {
    case AlgorithmKind::decomposition:
      break;
    case AlgorithmKind::iterated_greedy:
      return false;
  }
  switch (preset.local_search) {
    case LocalSearch::none:
      return true;
    case LocalSearch::insertion:
      return preset.local_search_probability == 0.0;
  }
  return false;
}

namespace {

// The evaluations the initialization spends: one per subproblem, or with initialization = neh
// the constructions of the end subproblems in place of theirs, within the budget.
long long initialization_evaluations(const ExperimentPreset& preset, const RunShape& shape) {
  const int count = shape.subproblem_count;
  switch (preset.initialization) {
    case Initialization::random:
      return count;
    case Initialization::neh: {
      const int seeded = std::min(count, preset.objective_count >= 2 ? 2 : 1);
      const long long all = count - seeded + seeded * construction_evaluations(shape.job_count);
      return std::min<long long>(all, preset.evaluation_budget);
    }
  }
  return count;
}

// After a child's own evaluations: the local search probability draw, while the budget lasts.
void skip_local_search_draw(const ExperimentPreset& preset, long long evaluations) {
  if (preset.local_search != LocalSearch::none && evaluations < preset.evaluation_budget) {
    draw_uniform(random_state.uniform_state);
  }
}

}  // namespace

bool skip_run_draws(const ExperimentPreset& preset, const RunShape& shape) {
  advance_seed();
  if (!run_draws_replayable(preset)) return false;
  const int count = shape.subproblem_count;
  const int n = shape.job_count;
  skip_rand15(static_cast<std::uint64_t>(count) * static_cast<std::uint64_t>(n));
  if (count == 0) return true;
  const int budget = preset.evaluation_budget;
  const int max_generations = budget / shape.population_size;
  long long evaluations = initialization_evaluations(preset, shape);
  const long long destruction_cost = reconstruction_evaluations(preset.destruction, n);
  std::int32_t& u = random_state.uniform_state;
  for (int g = preset.first_generation; g <= max_generations; ++g) {
    for (int i = 0; i < count && evaluations < budget; ++i) {
      if (preset.crossover_probability && !(draw_uniform(u) < *preset.crossover_probability)) {
        continue;
      }
      draw_uniform(u);  // the two mates
      draw_uniform(u);
      if (n >= 2) draw_cut_points(n);  // a crossover of one job draws nothing
      ++evaluations;
      skip_local_search_draw(preset, evaluations);
    }
    for (int i = 0; i < count && evaluations < budget; ++i) {
      draw_uniform(u);  // the drawn neighbour
      if (preset.destruction > 0 && draw_uniform(u) < preset.destruction_probability) {
        // The removed jobs' positions, then the positions of their reinsertion.
        const int removed = destruction_count(preset.destruction, n);
        for (int r = 0; r < removed; ++r) draw_index(n - r);
        if (destruction_cost > budget - evaluations) return true;  // cut short: the run ends
        evaluations += destruction_cost;
        skip_local_search_draw(preset, evaluations);
        continue;
      }
      draw_index(n);  // the two swap positions
      draw_index(n);
      ++evaluations;
      skip_local_search_draw(preset, evaluations);
    }
    if (evaluations >= budget) return true;
  }
  return true;
}

RandomState state_after_run(const RandomState& start, const ExperimentPreset& preset,
                            const RunShape& shape) {
  const RandomStateScope scope(start);
  skip_run_draws(preset, shape);
  return random_state;
}

}  // namespace karvo
