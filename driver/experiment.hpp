#pragma once

#include "core/experiment_preset.hpp"
#include "engine/run.hpp"

namespace karvo {

// Carries out one run of the plan bound in the settings with the two programs' files: the run,
// then its front and, with the plan's time log, its line. Returns whether it met no problem.
bool carry_out_legacy_run(const RunDescription& run, const ExperimentPreset& preset);

// Carries out the whole sweep of `preset`: every run of list_runs in order, with the two
// programs' file names. Returns the exit status: 0 when every run read its instance and
// weights and wrote all of its files, 1 when any problem was reported.
int run_experiment(const ExperimentPreset& preset);

}  // namespace karvo
