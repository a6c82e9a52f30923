#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plan/configurations.hpp"
#include "plan/plan.hpp"
#include "plan/plan_reader.hpp"
#include "problem/flowshop_instance.hpp"

namespace karvo {

// One instance of a plan, read and checked before the first run.
struct PlanInstance {
  std::string name;  // in file names and the manifest
  FlowshopInstance data;
  std::string checksum;  // of the data, as the recorded plan holds it
  // With a Pareto local search among the configurations, its start (read_start_schedules), the
  // checksum of the files it was read from, and the checksum the plan records for them.
  std::vector<std::vector<std::int32_t>> start_schedules;
  std::string start_checksum;
  std::string recorded_start_checksum;
};

// The weight vectors of one population size, read before the first run.
struct PlanWeights {
  int population_size = 0;
  std::string name;  // the file, or "generated 2d<N>", named in messages
  std::string text;  // what the run reads
  int vector_count = 0;
};

// A plan with everything its runs read: the instances (in run order, a range of built-in ones
// given one by one) and the weights of each population size, in the plan's order.
struct SweepPlan {
  Plan stated;  // the plan as its file states it, with the command line's settings
  std::vector<PlanInstance> instances;
  std::vector<PlanWeights> weights;
  std::vector<Configuration> configurations;  // of the swept keys; one without them
  // Every Fun_type, population size and configuration, in sweep order; one of an iterated
  // greedy's configurations with the first type and population only, as it reads neither.
  std::vector<RunDesign> designs;
  // What the sweep says before its runs: swept keys that some configurations do not read
  // (plan/key_needs.hpp), one line each.
  std::vector<std::string> notes;

  const ExperimentPreset& algorithm() const { return stated.algorithm; }
  const std::string& results() const { return stated.results; }
};

// Reads and checks the plan at `problems.path()`, with the settings of the command line
// (SECTION.KEY=VALUE, applied over the file's values), and the instance and weights files it
// names: the plan's bounds (runs, instances, their size), the files every run reads (a weights
// file must give every run a full neighbourhood without a problem), and that no two runs would
// write the same file. With a `recount_folder` (--recount), the plan's runs are carried out again
// into that folder by the counts of the plan's own results folder: its results become
// experiment.budgets_from. Each problem found goes to `problems`; the plan can be carried out
// when none was added. A results folder's own plan.toml is about the folder that holds it,
// whatever results folder it names (the folder may have been moved since); --set can still name
// another.
SweepPlan load_sweep_plan(PlanProblems& problems, const std::vector<std::string>& settings = {},
                          const std::string& recount_folder = {});

// The same from a plan already read.
SweepPlan load_sweep_plan(Plan plan, PlanProblems& problems);

// The plan as the results folder records it: one [[instance]] table per instance, by name, with
// the checksum of its data.
Plan recorded_form(const SweepPlan& sweep);

}  // namespace karvo
