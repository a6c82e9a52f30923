/*
 * Runs a plan's sweep one run after another and writes each run's front and optional duration.
 * Each step's success is folded into one flag, which becomes the exit status. A failed run does
 * not stop the sweep.
 */
#include "driver/experiment.hpp"

#include <ctime>

#include "core/atomic_file.hpp"
#include "core/process_output.hpp"
#include "core/settings.hpp"
#include "engine/run.hpp"
#include "results/front_file.hpp"
#include "results/results_paths.hpp"
#include "results/time_log.hpp"

namespace karvo {

bool carry_out_legacy_run(const RunDescription& run, const ExperimentPreset& preset) {
  const std::time_t start = preset.time_log ? std::time(nullptr) : 0;
  const RunSummary summary = carry_out_run(run, legacy_run_inputs(run, preset.objective_count));
  const RunFileNames names = legacy_file_names(fun_type_number(run.fun_type), run.job_count,
                                               run.replication, preset.objective_count);
  std::string front;
  for (const FrontMember& member : summary.front) {
    append_front_line(front, std::span(member.objectives).first(preset.objective_count));
  }
  bool sound = summary.problems == 0;
  // &= does not short-circuit, so the front is written even after a problem in the run.
  sound &= write_file_or_report(names.front, front);
  if (preset.time_log) {
    // The duration is taken here, so it includes writing the front.
    sound &= append_time_log(names.time_log, std::difftime(std::time(nullptr), start));
  }
  return sound;
}

int run_experiment(const ExperimentPreset& preset) {
  // Must precede the runs, because other subsystems read the plan from the settings.
  settings.preset = preset;
  bool every_run_sound = true;
  for (const RunDescription& run : list_runs(preset)) {
    every_run_sound &= carry_out_legacy_run(run, preset);
  }
  // Checked last, so that output still buffered from the runs is flushed and counts towards the
  // status.
  every_run_sound &= check_standard_output();
  return every_run_sound ? 0 : 1;
}

}  // namespace karvo
