#include "driver/experiment.hpp"

#include <iostream>

#include "core/settings.hpp"
#include "engine/run.hpp"

namespace karvo {

int run_experiment(const ExperimentPreset& preset) {
  settings.preset = preset;
  bool every_run_sound = true;
  for (const RunDescription& run : list_runs(preset)) {
    const RunSummary summary = carry_out_run(run, legacy_run_files(run, preset.objective_count));
    every_run_sound &= summary.problems == 0;
  }
  std::cout.flush();
  return every_run_sound ? 0 : 1;
}

}  // namespace karvo
