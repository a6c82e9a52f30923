#include "engine/run.hpp"

#include <ctime>
#include <iostream>

#include "archive/result_files.hpp"
#include "core/diagnostics.hpp"
#include "core/file_names.hpp"
#include "core/process_output.hpp"
#include "core/settings.hpp"
#include "engine/generation_step.hpp"
#include "engine/initialization.hpp"
#include "engine/iterated_greedy.hpp"
#include "engine/reference_point.hpp"
#include "engine/snapshots.hpp"
#include "problem/schedule_evaluation.hpp"
#include "random/seed_schedule.hpp"

namespace karvo {

std::vector<RunDescription> list_runs(const ExperimentPreset& preset) {
  std::vector<RunDescription> runs;
  for (const int job_count : preset.job_counts) {
    for (const ScalarizingType fun_type : preset.fun_types) {
      for (const int population_size : preset.population_sizes) {
        for (int replication = 1; replication <= preset.replications; ++replication) {
          runs.push_back({job_count, fun_type, population_size, replication});
        }
      }
    }
  }
  return runs;
}

RunFiles legacy_run_files(const RunDescription& run, int objective_count) {
  RunFiles files;
  const int fun_type = fun_type_number(run.fun_type);
  files.weights_file = weights_file_name(objective_count, run.population_size);
  files.front_file = front_file_name(fun_type, run.job_count, run.replication);
  files.time_log_file = time_log_name(fun_type, run.job_count, objective_count);
  return files;
}

namespace {

void print_header(const RunDescription& run) {
  std::cout << "replication: " << run.replication << " Fun_type: " << fun_type_number(run.fun_type)
            << " Jobs: " << run.job_count << " Machines: " << settings.machine_count << std::endl;
}

void summarise_front(const NondominatedArchive& archive, RunSummary& summary) {
  for (const ArchiveNode* node = archive.first(); node != nullptr; node = node->next) {
    ++summary.front_points;
    const Objectives& f = node->member.objectives;
    if (!summary.best_makespan || f[0] < *summary.best_makespan) summary.best_makespan = f[0];
    if (!summary.best_tardiness || f[1] < *summary.best_tardiness) summary.best_tardiness = f[1];
  }
}

}  // namespace

void start_run(const RunDescription& run, const RunFiles& files, RunState& state) {
  settings.Fun_type = run.fun_type;
  settings.job_count = run.job_count;
  settings.population_size = run.population_size;
  settings.machine_count =
      files.instance != nullptr ? files.instance->machine_count : legacy_machine_count;
  print_header(run);
  check_standard_output();
  if (files.seed_sources) {
    files.seed_sources();
  } else {
    advance_seed();
  }
  if (files.instance == nullptr) {
    state.loaded.load(run.job_count, legacy_machine_count);
    publish(state.loaded);
  } else {
    publish(*files.instance);
  }
  settings.evaluation_count = 0;
  settings.local_search_evaluations = 0;
  allocate_completion_times(run.job_count, settings.machine_count);
  reset_reference_point();
}

std::optional<int> run_generations(RunState& state) {
  for (int g = settings.preset.first_generation; g <= settings.max_generations; ++g) {
    crossover_pass(state.population, state.archive);
    mutation_pass(state.population, state.archive);
    if (settings.evaluation_count >= settings.preset.evaluation_budget) {
      std::cout << "maximal generation used: " << g << '\n';
      return g;
    }
  }
  return std::nullopt;
}

RunSummary carry_out_run(const RunDescription& run, const RunFiles& files) {
  const ExperimentPreset& preset = settings.preset;
  const int problems_before = diagnostics.problem_count;
  const std::time_t start = preset.time_log ? std::time(nullptr) : 0;
  RunSummary summary;
  {
    RunState state;
    start_snapshots(files.snapshots);
    start_run(run, files, state);
    switch (preset.kind) {
      case AlgorithmKind::decomposition:
        initialize_population(state.population, state.archive, files.weights_file,
                              files.weights_text);
        settings.max_generations = preset.evaluation_budget / run.population_size;
        summary.last_generation = run_generations(state);
        break;
      case AlgorithmKind::iterated_greedy:
        summary.iterations = run_iterated_greedy(state.archive);
        std::cout << "iterations used: " << *summary.iterations << '\n';
        break;
    }
    // A lost trace is a problem of this run, like a lost front.
    check_standard_output();
    summary.evaluations = settings.evaluation_count;
    summary.local_search_evaluations = settings.local_search_evaluations;
    summarise_front(state.archive, summary);
    write_front(state.archive, files.front_file);
    if (!files.snapshots.empty()) write_snapshots(files.snapshot_file, snapshot_recorder.text);
    start_snapshots({});
    state.archive.clear();
    release_completion_times();
  }
  if (preset.time_log) {
    const double seconds = std::difftime(std::time(nullptr), start);
    append_time_log(files.time_log_file, seconds);
  }
  summary.problems = diagnostics.problem_count - problems_before;
  return summary;
}

}  // namespace karvo
