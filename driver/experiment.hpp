#pragma once

#include "core/experiment_preset.hpp"

namespace karvo {

// Carries out the whole sweep of `preset`: for every job count, Fun_type and population size in
// order, `replications` runs. Returns the exit status: 0 when every run read its instance and
// weights and wrote all of its files, 1 when any problem was reported.
int run_experiment(const ExperimentPreset& preset);

// What the program does at its start: binds the plan and the settings taken from it.
void apply_preset(const ExperimentPreset& preset);

// One run of the bound plan with the given plan values; returns whether it met no problem.
bool perform_run(int job_count, int fun_type, int population_size, int replication);

}  // namespace karvo
