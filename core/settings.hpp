#pragma once

#include "core/experiment_preset.hpp"

namespace karvo {

// Every job visits this many machines, in every instance and evaluation.
inline constexpr int machine_count = 20;

// The process-wide settings. The driver fills them; every other subsystem reads them. A test
// resets all of them with `settings = Settings{};`.
struct Settings {
  ExperimentPreset preset{};       // the plan, for the algorithm variants it selects
  int objective_count = 2;         // objectives per schedule
  int neighbourhood_size = 10;     // T
  int evaluation_budget = 100000;  // evaluations allowed per run
  int Fun_type = 3;                // scalarizing type of the current run
  int job_count = 0;               // jobs of the current run
  int population_size = 0;         // population size of the current run
  int subproblem_count = 0;        // live subproblems of the current run
  int evaluation_count = 0;        // evaluations spent in the current run
  int max_generations = 0;         // evaluation_budget / population_size
};

extern Settings settings;

}  // namespace karvo
