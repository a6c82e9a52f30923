#include "sweep/sweep_run.hpp"

#include <chrono>
#include <ctime>

#include "core/atomic_file.hpp"
#include "core/diagnostics.hpp"
#include "core/settings.hpp"
#include "core/timed_counts.hpp"
#include "random/random_state.hpp"
#include "results/front_file.hpp"
#include "results/results_paths.hpp"
#include "results/schedule_file.hpp"
#include "results/snapshot_file.hpp"
#include "results/time_log.hpp"

namespace karvo {

namespace {

using Clock = std::chrono::steady_clock;

// Writes `text` as the run's file `name` and notes it in the record; returns the problems met.
int write_run_file(const SweepPlan& plan, const std::string& name, const std::string& text,
                   RunFile& noted) {
  // The file is noted from the text in memory, so the record describes it even when writing fails;
  // the failure itself shows in the returned count.
  noted = run_file_of(name, text);
  return write_file_or_report(run_file(plan, name), text, Replacing::the_name) ? 0 : 1;
}

// Writes what the run left: front, schedules, snapshots and time-log line, noting each file in
// the record; returns the problems met.
int write_run_files(const SweepPlan& plan, const SweepRun& run, const RunSummary& summary,
                    std::time_t start, RunRecord& record) {
  const ExperimentPreset& a = plan.algorithm();
  const int m = a.objective_count;
  std::string front;
  std::string schedules;
  for (const FrontMember& member : summary.front) {
    append_front_line(front, std::span(member.objectives).first(m));
    append_schedule_line(schedules, member.objectives[0], member.objectives[1], member.sequence);
  }
  int problems = write_run_file(plan, run.files.front, front, record.front);
  if (!run.files.schedules.empty()) {
    problems += write_run_file(plan, run.files.schedules, schedules, record.schedules);
  }
  if (!plan.stated.snapshots.empty()) {
    std::string snapshots;
    for (const SnapshotEntry& entry : summary.snapshots) {
      append_snapshot_line(snapshots, entry.evaluations, std::span(entry.objectives).first(m));
    }
    problems += write_run_file(plan, run.files.snapshots, snapshots, record.snapshots);
  }
  // By-run time logs are assembled from the records, one line per finished run; the legacy
  // ones are appended to as the two programs do.
  if (a.time_log && plan.stated.fronts == FrontNaming::legacy) {
    problems += !append_time_log(run_file(plan, run.files.time_log),
                                 std::difftime(std::time(nullptr), start), Replacing::the_name);
  }
  return problems;
}

}  // namespace

RunRecord carry_out_sweep_run(const SweepPlan& plan, const SweepRun& run, const SourceStart& start,
                              InstanceTables& kept) {
  settings.preset = algorithm_of(plan, run);
  if (!plan.stated.budgets_from.empty()) {
    // The run again by the count its record there holds: a budget of that count, no time limit.
    const RecordLookup found =
        read_run_record(plan.stated.budgets_from, run.files.front, run.number);
    if (!found.record) {
      // A record there but not whole names its file itself.
      if (found.problem.empty()) {
        report_problem(record_path(plan.stated.budgets_from, run.files.front),
                       "no record of run " + std::to_string(run.number) +
                           ", whose evaluations it would give; the run is not carried out");
      } else {
        report_problem_line(found.problem);
      }
      RunRecord missing;
      missing.run = run.number;
      missing.problems = 1;
      return missing;
    }
    settings.preset.evaluation_budget = found.record->evaluations;
    // A timed run's decisions at the counts it kept.
    if (is_timed(settings.preset)) {
      timed_counts.pace = Pace::recounted;
      timed_counts.counts = found.record->timed_counts;
    }
    settings.preset.time_limit = 0.0;
    settings.preset.time_limit_seconds = 0.0;
  }
  const PlanInstance& instance = plan.instances[run.instance];
  const PlanWeights& weights = plan.weights[run.weights];
  RunInputs inputs;
  inputs.instance = &instance.data;
  inputs.kept_tables = &kept;
  inputs.weights_file = weights.name;
  inputs.weights_text = weights.text;
  SourceStart used;
  inputs.seed_sources = [&] {
    seed_sources(start);
    used.run_seed = random_state.seed;
    used.rand15_state = random_state.rand15_state;
  };
  inputs.snapshots = plan.stated.snapshots;
  // Plans of the two programs' names give their trace; the others name each run.
  if (plan.stated.fronts == FrontNaming::by_run) {
    inputs.heading = "run " + std::to_string(run.number) + ": " + instance.name + ", " +
                     configuration_label(plan, run) + ", replication " +
                     std::to_string(run.description.replication) + " (" +
                     std::to_string(instance.data.job_count) + " jobs, " +
                     std::to_string(instance.data.machine_count) + " machines)";
  }
  inputs.start_schedules = instance.start_schedules;
  const std::time_t started_at = plan.algorithm().time_log ? std::time(nullptr) : 0;
  const Clock::time_point began = Clock::now();
  const RunSummary summary = carry_out_run(run.description, inputs);
  RunRecord record;
  const int file_problems = write_run_files(plan, run, summary, started_at, record);
  const double seconds = std::chrono::duration<double>(Clock::now() - began).count();

  record.run = run.number;
  record.instance = instance.name;
  record.jobs = instance.data.job_count;
  record.machines = instance.data.machine_count;
  record.fun_type = fun_type_number(run.description.fun_type);
  record.population = run.description.population_size;
  record.replication = run.description.replication;
  record.configuration = configuration_label(plan, run);
  record.run_seed = used.run_seed;
  record.rand15_state = used.rand15_state;
  record.evaluations = summary.evaluations;
  record.local_search_evaluations = summary.local_search_evaluations;
  record.last_generation = summary.last_generation;
  record.iterations = summary.iterations;
  record.timed_counts = summary.timed_counts;
  record.wall_seconds = seconds;
  record.points = summary.front_points;
  record.objectives = plan.algorithm().objectives;
  record.best = summary.best;
  record.problems = summary.problems + file_problems;
  if (!write_run_record(plan.results(), record)) ++record.problems;
  return record;
}

}  // namespace karvo
