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

// Whether a run's draws can be replayed without evaluating: they cannot when the evaluations a
// child spends depend on the values it meets, as with the insertion local search (unless its
// probability is 0) and the iterated greedy, whose local search and acceptance do. The
// constructions of initialization = neh and the destruction move spend a fixed number.
bool run_draws_replayable(const ExperimentPreset& preset);

// Moves both random sources on exactly as a run of `shape` under `preset` moves them, from its
// seed step to its last draw, without evaluating anything: the seed step, then the stages of
// run_draws.hpp, the run's own, taken on scratch schedules with the evaluations each would spend
// counted. False, with the sources moved on only in part, when the preset's draws cannot be
// replayed (run_draws_replayable).
bool skip_run_draws(const ExperimentPreset& preset, const RunShape& shape);

// The random state after a run of `shape` under `preset` that started from `start` (a fresh
// process's state, for the first run of a sweep), found by skip_run_draws without evaluating
// anything. The process's own random state is left as it was.
RandomState state_after_run(const RandomState& start, const ExperimentPreset& preset,
                            const RunShape& shape);

}  // namespace karvo
