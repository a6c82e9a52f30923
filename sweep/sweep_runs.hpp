#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/run.hpp"
#include "random/random_state.hpp"
#include "results/results_paths.hpp"
#include "sweep/run_numbers.hpp"
#include "sweep/sweep_plan.hpp"

namespace karvo {

// One run of a sweep plan.
struct SweepRun {
  int number = 0;         // 1-based, in sweep order
  int instance = 0;       // index into the plan's instances
  int weights = 0;        // index into the plan's weights
  int configuration = 0;  // index into the plan's configurations
  RunDescription description;
  RunFileNames files;  // relative to the results folder
};

// Run `number` (1 .. run_count(plan)) of the plan, computed from its number alone: the runs of
// each instance are one block of its designs (plan.designs) times the replications.
SweepRun sweep_run(const SweepPlan& plan, int number);

// The runs of `plan` in sweep order: instances in the order listed, then Fun_type, then
// population size, then the configurations of the swept keys, then replication. Each run is
// handed to `take` in turn, and none is kept, so that a plan of many runs can be listed in little
// memory.
void for_each_sweep_run(const SweepPlan& plan, const std::function<void(const SweepRun&)>& take);

// How many runs the plan has.
int run_count(const SweepPlan& plan);

// The same runs, all of them.
std::vector<SweepRun> list_sweep_runs(const SweepPlan& plan);

// Every run's number.
RunRanges all_runs(const SweepPlan& plan);

// The algorithm values of the run.
const ExperimentPreset& algorithm_of(const SweepPlan& plan, const SweepRun& run);

// The run's configuration in its file names: "F3_P100_crossover-every", "IG-makespan", "memetic".
std::string algorithm_name(const SweepPlan& plan, const SweepRun& run);

// The run's configuration as its record and the reports name it: "F3_P100 crossover=every",
// "memetic".
std::string configuration_label(const SweepPlan& plan, const SweepRun& run);

// The problems of runs whose files would have names their records cannot hold (safe_path_rule:
// a configuration's name and swept values run together past 255 characters, a '+' of a number),
// one line per configuration at the place of the keys that name them.
void check_file_names(const SweepPlan& plan, PlanProblems& problems);

// The problems of two or more runs that would write the same front (and so the same record and
// snapshots), one line per such file at the place of the key that names the files.
void check_files_of_their_own(const SweepPlan& plan, PlanProblems& problems);

// A file of a run, relative to the working directory.
std::string run_file(const SweepPlan& plan, const std::string& name);

// Where a run's random sources start: the seed its uniform source is built from and the state
// of the 15-bit source before its first draw.
struct SourceStart {
  std::int32_t run_seed = 0;
  std::uint32_t rand15_state = 0;
  // Instead: step the run seed and go on with the 15-bit source from where the run before left
  // them, as the sweep seeding does in a process that carries out a plan from its first run.
  bool carried_on = false;
};

// The starts of a plan's runs, asked for in increasing order of their numbers and computed
// without evaluating any run. Independent seeding derives each from the plan's seed and the run's
// key; sweep seeding follows the run-seed schedule and moves the 15-bit source on by the draws of
// every earlier run of the plan, which it goes over once, from the first run to the last asked.
class SourceStarts {
 public:
  explicit SourceStarts(const SweepPlan& plan) : plan_(plan) {}

  // The start of `run`, a run after the one asked before.
  SourceStart of(const SweepRun& run);

 private:
  const SweepPlan& plan_;
  RandomState state_;  // the state of a fresh process moved on by the runs before next_
  int next_ = 1;       // the first run whose draws state_ has not taken
};

// Sets the random sources to `start`: the run seed and an armed uniform source, which rebuilds
// itself from the seed at its first draw, and the 15-bit source's state; or, for a start that
// is carried on, steps the run seed.
void seed_sources(const SourceStart& start);

}  // namespace karvo
