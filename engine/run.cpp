/*
 * Takes one run of a sweep from its description to its summary. carry_out_run owns the run's state
 * and passes it through start_run, which fills the process-wide settings and resets the counters,
 * then run_algorithm, which lets the chosen search fill the archive, and last summarise_front,
 * which copies the archive out. Settings, timed counts and the snapshot recorder outlive the run,
 * so they are set up before the search, and its results are moved out before the next run begins.
 */
#include "engine/run.hpp"

#include <iostream>
#include <limits>

#include "core/cpu_time_limit.hpp"
#include "core/diagnostics.hpp"
#include "core/file_names.hpp"
#include "core/process_output.hpp"
#include "core/settings.hpp"
#include "core/timed_counts.hpp"
#include "engine/epsilon_greedy.hpp"
#include "engine/generation_step.hpp"
#include "engine/initialization.hpp"
#include "engine/iterated_greedy.hpp"
#include "engine/pareto_greedy.hpp"
#include "engine/reference_point.hpp"
#include "engine/run_draws.hpp"
#include "engine/start_set_search.hpp"
#include "engine/two_phase_search.hpp"
#include "problem/schedule_evaluation.hpp"
#include "random/seed_schedule.hpp"

namespace karvo {

std::vector<RunDescription> list_runs(const ExperimentPreset& preset) {
  std::vector<RunDescription> runs;
  for (const int job_count : preset.job_counts) {
    for (const ScalarizingType fun_type : preset.fun_types) {
      for (const int population_size : preset.population_sizes) {
        // Replications vary fastest: with populations 100 and 200 and two replications, the order
        // is 100/1, 100/2, 200/1, 200/2.
        for (int replication = 1; replication <= preset.replications; ++replication) {
          runs.push_back({job_count, fun_type, population_size, replication});
        }
      }
    }
  }
  return runs;
}

RunInputs legacy_run_inputs(const RunDescription& run, int objective_count) {
  RunInputs inputs;
  inputs.weights_file = weights_file_name(objective_count, run.population_size);
  return inputs;
}

namespace {

void print_header(const RunDescription& run, const std::string& heading) {
  if (!heading.empty()) {
    std::cout << heading << std::endl;
    return;
  }
  std::cout << "replication: " << run.replication << " Fun_type: " << fun_type_number(run.fun_type)
            << " Jobs: " << run.job_count << " Machines: " << settings.machine_count << std::endl;
}

// Has to run before the archive is cleared, since it walks the nodes in place; the sequences are
// copied, so the summary outlives them. It adds to what the summary holds and so expects a fresh
// one.
void summarise_front(const NondominatedArchive& archive, RunSummary& summary) {
  for (const ArchiveNode* node = archive.first(); node != nullptr; node = node->next) {
    ++summary.front_points;
    const Objectives& f = node->member.objectives;
    for (std::size_t k = 0; k < summary.best.size(); ++k) {
      // An empty entry takes the first member's value, so best stays empty only for an empty
      // archive.
      if (!summary.best[k] || f[k] < *summary.best[k]) summary.best[k] = f[k];
    }
    const std::int32_t* jobs = node->member.sequence.data();
    summary.front.push_back({f, std::vector<std::int32_t>(jobs, jobs + settings.job_count)});
  }
}

}  // namespace

void start_run(const RunDescription& run, const RunInputs& inputs, RunState& state) {
  settings.Fun_type = run.fun_type;
  settings.job_count = run.job_count;
  settings.population_size = run.population_size;
  // Settled before the header, which prints it, and before the completion times, which are sized
  // by it.
  settings.machine_count =
      inputs.instance != nullptr ? inputs.instance->machine_count : legacy_machine_count;
  print_header(run, inputs.heading);
  check_standard_output();
  if (inputs.seed_sources) {
    inputs.seed_sources();
  } else {
    advance_seed();
  }
  if (inputs.instance == nullptr) {
    state.loaded.load(run.job_count, legacy_machine_count);
    publish(state.loaded);
  } else if (inputs.kept_tables != nullptr) {
    publish_kept(*inputs.instance, *inputs.kept_tables);
  } else {
    publish(*inputs.instance);
  }
  settings.evaluation_count = 0;
  settings.local_search_evaluations = 0;
  settings.phase_end = std::numeric_limits<int>::max();
  allocate_completion_times(run.job_count, settings.machine_count);
  // Updates work from the current components, so without this reset the point reached by the
  // previous run would carry over into this one.
  reset_reference_point();
}

std::optional<int> run_generations(RunState& state) {
  // Empty when the generation limit is passed with budget left; then no line is printed.
  const std::optional<int> last = carry_out_generations(state.population, state.archive);
  if (last) std::cout << "maximal generation used: " << *last << '\n';
  return last;
}

void run_algorithm(const RunDescription& run, const RunInputs& inputs, RunState& state,
                   RunSummary& summary) {
  const ExperimentPreset& preset = settings.preset;
  switch (preset.kind) {
    case AlgorithmKind::decomposition:
      initialize_population(state.population, state.archive, inputs.weights_file,
                            inputs.weights_text);
      // Integer division: a budget of 1050 and a population of 100 give 10, the last generation
      // number that may run.
      settings.max_generations = generation_limit(preset, run.population_size);
      summary.last_generation = run_generations(state);
      break;
    case AlgorithmKind::iterated_greedy:
      summary.iterations = run_iterated_greedy(state.archive);
      break;
    case AlgorithmKind::epsilon_greedy:
      summary.iterations = run_epsilon_greedy(state.archive);
      break;
    case AlgorithmKind::pareto_local_search:
      summary.iterations = run_start_set_search(inputs.start_schedules, state.archive);
      break;
    case AlgorithmKind::restarted_pareto_greedy:
      summary.iterations = run_restarted_pareto_greedy(state.archive);
      break;
    case AlgorithmKind::two_phase_pareto_search:
      summary.iterations = run_two_phase_search(state.archive);
      break;
  }
}

RunSummary carry_out_run(const RunDescription& run, const RunInputs& inputs) {
  // The counter is not reset here, so the run's share is the difference of two readings.
  const int problems_before = diagnostics.problem_count;
  RunSummary summary;
  {
    // Lives only in this block: the population, archive and instance are gone before the problem
    // count is read a second time.
    RunState state;
    start_snapshots(inputs.snapshots);
    start_run(run, inputs, state);
    // The run's CPU time counts from here: its own work, not the reading of its data.
    const bool timed = is_timed(settings.preset);
    // An untimed run leaves timed_counts as it finds it, so counts put there beforehand stay in
    // place for the algorithm.
    if (timed) {
      timed_counts.pace = Pace::timed;
      timed_counts.counts.clear();
      arm_cpu_time_limit(time_limit_of_run(settings.preset, run.job_count, settings.machine_count));
    }
    run_algorithm(run, inputs, state, summary);
    // Disarmed before the results are gathered, so the limit covers the algorithm alone.
    if (timed) disarm_cpu_time_limit();
    summary.timed_counts = std::move(timed_counts.counts);
    // A moved-from vector has no promised contents, and the pace may still be the timed one; a
    // fresh value keeps both from reaching the next run.
    timed_counts = TimedCounts{};
    if (summary.iterations) std::cout << "iterations used: " << *summary.iterations << '\n';
    // A lost trace is a problem of this run, like a lost front.
    check_standard_output();
    summary.evaluations = settings.evaluation_count;
    summary.local_search_evaluations = settings.local_search_evaluations;
    summarise_front(state.archive, summary);
    summary.snapshots = std::move(snapshot_recorder.entries);
    start_snapshots({});
    state.archive.clear();
    release_completion_times();
  }
  summary.problems = diagnostics.problem_count - problems_before;
  return summary;
}

}  // namespace karvo
