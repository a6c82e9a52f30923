#include "engine/draw_schedule.hpp"

#include <algorithm>

#include "engine/variation_operators.hpp"
#include "random/integer_source.hpp"
#include "random/random_state.hpp"
#include "random/seed_schedule.hpp"
#include "random/uniform_source.hpp"

namespace karvo {

void skip_run_draws(const ExperimentPreset& preset, const RunShape& shape) {
  advance_seed();
  const int count = shape.subproblem_count;
  const int n = shape.job_count;
  skip_rand15(static_cast<std::uint64_t>(count) * static_cast<std::uint64_t>(n));
  if (count == 0) return;
  const int budget = preset.evaluation_budget;
  const int max_generations = budget / shape.population_size;
  long long evaluations = count;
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
    }
    for (int i = 0; i < count && evaluations < budget; ++i) {
      draw_uniform(u);  // the drawn neighbour
      draw_index(n);    // the two swap positions
      draw_index(n);
      ++evaluations;
    }
    if (evaluations >= budget) return;
  }
}

RandomState state_after_run(const RandomState& start, const ExperimentPreset& preset,
                            const RunShape& shape) {
  const RandomStateScope scope(start);
  skip_run_draws(preset, shape);
  return random_state;
}

}  // namespace karvo
