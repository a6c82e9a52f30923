#pragma once

#include "core/experiment_preset.hpp"

namespace karvo {

// Carries out the whole sweep of `preset`: every run of list_runs in order, with the two
// programs' file names. Returns the exit status: 0 when every run read its instance and
// weights and wrote all of its files, 1 when any problem was reported.
int run_experiment(const ExperimentPreset& preset);

}  // namespace karvo
