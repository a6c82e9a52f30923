#include "driver/experiment.hpp"

#include "core/process_output.hpp"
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
  every_run_sound &= check_standard_output();
  return every_run_sound ? 0 : 1;
}

}  // namespace karvo
