#pragma once

#include "core/experiment_preset.hpp"
#include "random/random_state.hpp"

namespace karvo {

// The sizes of a run that decide its random draws. A run's draws depend on these, on its plan's
// budget and variant and on its seed, never on the values it reads.
struct RunShape {
  int job_count = 0;
  int subproblem_count = 0;  // the weight vectors the run reads
  int population_size = 0;   // sets the generation limit
};

// Moves both random sources on exactly as a run of `shape` under `preset` moves them, from its
// seed step to its last draw, without evaluating anything: the seed step, the job-count draws of
// every initial schedule, then per generation the draws of the crossover and mutation passes
// while the budget lasts.
void skip_run_draws(const ExperimentPreset& preset, const RunShape& shape);

// The random state after a run of `shape` under `preset` that started from `start` (a fresh
// process's state, for the first run of a sweep), found by skip_run_draws without evaluating
// anything. The process's own random state is left as it was.
RandomState state_after_run(const RandomState& start, const ExperimentPreset& preset,
                            const RunShape& shape);

}  // namespace karvo
