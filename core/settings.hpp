#pragma once

#include <limits>

#include "core/experiment_preset.hpp"
#include "core/process_state.hpp"

namespace karvo {

// The process-wide settings. The driver fills them; every other subsystem reads them.
struct Settings {
  ExperimentPreset preset{};  // the plan: budget, neighbourhood size, objectives, variants
  ScalarizingType Fun_type = ScalarizingType::weighted_tchebycheff;  // type of the current run
  int job_count = 0;                                                 // jobs of the current run
  int machine_count = 0;             // machines of the current run's instance
  int population_size = 0;           // population size of the current run
  int subproblem_count = 0;          // live subproblems of the current run
  int evaluation_count = 0;          // evaluations spent in the current run
  int local_search_evaluations = 0;  // of them, the evaluations of the insertion local search
  int max_generations = 0;           // evaluation_budget / population_size
  // The evaluation count at which the current phase of a run ends, for the algorithms that
  // split their budget into phases: budget_spent() holds from there on.
  int phase_end = std::numeric_limits<int>::max();
  // The budget the adaptive local search effort of a run without an evaluation budget ahead of
  // time (timed, or carried out again by a timed run's counts) reads: its estimate.
  int estimated_budget = 0;
};

extern ProcessWide<Settings> settings;

}  // namespace karvo
