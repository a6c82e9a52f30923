/*
 * Holds the built-in presets against the shipped plan files and tests the validity check for
 * presets. The first test reads each plan file, fills in the job counts from its instances and
 * compares the result with the preset as a whole. The second changes one value of a valid preset
 * at a time and expects either an exact message or none. Static assertions at the end run the same
 * check in the compiler.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

#include "core/file_names.hpp"
#include "core/legacy_plans.hpp"
#include "plan/plan_reader.hpp"

namespace karvo {

namespace {

// The plan in a shipped plan file, with the job counts its instances give.
Plan shipped_plan(const std::string& name) {
  // The path travels inside the problem collector, which is the sole argument read_plan gets.
  PlanProblems problems(std::string(KARVO_SOURCE_DIR) + "/experiment/plans/" + name);
  Plan plan = read_plan(problems);
  // GoogleTest evaluates the streamed message only when the check fails, so front() is not called
  // after a read without problems.
  EXPECT_TRUE(problems.empty()) << problems.lines().front();
  for (const InstanceEntry& entry : plan.instances) {
    // Appended in file order, so job count i belongs to instance i. An instance without a job
    // count gives 0, which matches no valid preset and so shows up in the comparison.
    plan.algorithm.job_counts.push_back(static_cast<int>(entry.jobs.value_or(0)));
  }
  return plan;
}

// The two programs' plans are declared once, in core/legacy_plans.hpp; the plan files that give
// karvo_sweep the same runs must say the same, and name the programs' files.
TEST(Presets, TheShippedPlanFilesAreTheProgramsPlans) {
  const std::pair<const char*, ExperimentPreset> plans[] = {
      {"KARVO.toml", default_preset()},
      {"KARVO_timed.toml", timed_preset()},
  };
  for (const auto& [name, preset] : plans) {
    const Plan plan = shipped_plan(name);
    EXPECT_EQ(plan.algorithm, preset) << name;
    EXPECT_EQ(plan.fronts, FrontNaming::legacy) << name;
    EXPECT_EQ(plan.seeding, Seeding::sweep) << name;
    EXPECT_EQ(plan.weights_source, WeightsSource::files) << name;
    for (std::size_t i = 0; i < plan.instances.size(); ++i) {
      // Checks file names by position: the instance at index i must be the file that the preset's
      // job count i leads to.
      EXPECT_EQ(plan.instances[i].file, instance_file_name(preset.job_counts[i])) << name;
    }
  }
  // If the two presets were equal, a plan file holding the other program's plan would pass the
  // loop above.
  EXPECT_NE(default_preset(), timed_preset());
}

TEST(Presets, FindErrorInNamesWhatTheProgramCannotCarryOut) {
  struct Case {
    const char* label;
    // A plain function pointer takes the lambdas of the table because they capture nothing; one
    // with a capture would not compile here.
    void (*change)(ExperimentPreset&);
    std::string_view error;
  };
  // An empty error means the preset must be accepted. Several limits are tested on both sides,
  // such as job counts 1000 and 1001 or neighbourhoods 99 and 100. The NaN case matters because
  // NaN compares false with everything, so a check asking only for "below 0 or above 1" would let
  // it through.
  const Case cases[] = {
      {"the plan as it is", [](ExperimentPreset&) {}, ""},
      {"no job count", [](ExperimentPreset& p) { p.job_counts.clear(); },
       "the plan lists no job count"},
      {"no Fun_type", [](ExperimentPreset& p) { p.fun_types.clear(); },
       "the plan lists no Fun_type"},
      {"no population size", [](ExperimentPreset& p) { p.population_sizes.clear(); },
       "the plan lists no population size"},
      {"job count 1 among good ones",
       [](ExperimentPreset& p) {
         // The bad value stands between two good ones, so looking at just the first or last entry
         // would miss it.
         p.job_counts = {20, 1, 40};
       },
       "a job count must be 2 to 1000, found 1"},
      {"job count 2", [](ExperimentPreset& p) { p.job_counts = {2}; }, ""},
      {"job count 1000", [](ExperimentPreset& p) { p.job_counts = {1000}; }, ""},
      {"job count 1001", [](ExperimentPreset& p) { p.job_counts = {1001}; },
       "a job count must be 2 to 1000, found 1001"},
      {"Fun_type 4", [](ExperimentPreset& p) { p.fun_types = {ScalarizingType{4}}; },
       "a Fun_type must be 1 to 3, found 4"},
      {"population size 0", [](ExperimentPreset& p) { p.population_sizes = {0}; },
       "a population size must be 1 to 1000, found 0"},
      {"population size 1001", [](ExperimentPreset& p) { p.population_sizes = {1001}; },
       "a population size must be 1 to 1000, found 1001"},
      {"no replication", [](ExperimentPreset& p) { p.replications = 0; },
       "the replication count must be 1 to 100000, found 0"},
      {"replications beyond the plan's bound", [](ExperimentPreset& p) { p.replications = 100001; },
       "the replication count must be 1 to 100000, found 100001"},
      {"negative budget", [](ExperimentPreset& p) { p.evaluation_budget = -1; },
       "the evaluation budget must be 0 to 2147483647, found -1"},
      {"objective count 1", [](ExperimentPreset& p) { p.objective_count = 1; },
       "the objective count must be 2, found 1"},
      {"objective count 3", [](ExperimentPreset& p) { p.objective_count = 3; },
       "the objective count must be 2, found 3"},
      {"neighbourhood 99 fills the 100 entries",
       [](ExperimentPreset& p) { p.neighbourhood_size = 99; }, ""},
      {"neighbourhood 100", [](ExperimentPreset& p) { p.neighbourhood_size = 100; },
       "the neighbourhood size must be 0 to 99, found 100"},
      {"crossover probability 1.5", [](ExperimentPreset& p) { p.crossover_probability = 1.5; },
       "the crossover probability must be 0 to 1, found 1.5"},
      {"local search probability NaN",
       [](ExperimentPreset& p) { p.local_search_probability = std::nan(""); },
       "the local search probability must be 0 to 1, found nan"},
      {"destruction 1000", [](ExperimentPreset& p) { p.destruction = 1000; },
       "the destruction must be 0 to 999, found 1000"},
      {"destruction probability -0.25",
       [](ExperimentPreset& p) { p.destruction_probability = -0.25; },
       "the destruction probability must be 0 to 1, found -0.25"},
      {"infinite temperature",
       [](ExperimentPreset& p) { p.temperature = std::numeric_limits<double>::infinity(); },
       "the temperature must be 0 or more, found inf"},
      {"the largest finite temperature",
       [](ExperimentPreset& p) { p.temperature = std::numeric_limits<double>::max(); }, ""},
  };
  for (const Case& c : cases) {
    // Starts from a fresh valid preset for each case, so the message can only come from that
    // case's change and not from an earlier one.
    ExperimentPreset preset = default_preset();
    c.change(preset);
    EXPECT_EQ(find_error_in(preset).view(), c.error) << c.label;
  }
}

// The check works at compile time, where the programs use it.
static_assert(find_error_in(default_preset()).empty());
// The negated form proves that the check can also refuse a preset at compile time: the lambda runs
// in the compiler and sets the neighbourhood to 100, one above the limit of 99.
static_assert(!find_error_in([] {
                 ExperimentPreset p = timed_preset();
                 p.neighbourhood_size = 100;
                 return p;
               }())
                   .empty());

}  // namespace

}  // namespace karvo
