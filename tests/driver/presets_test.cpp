#include <gtest/gtest.h>

#include <string_view>

#include "core/legacy_plans.hpp"
#include "tests/support/legacy_plans.hpp"

namespace karvo {

namespace {

bool same_plan(const ExperimentPreset& a, const ExperimentPreset& b) {
  return a.job_counts == b.job_counts && a.fun_types == b.fun_types &&
         a.population_sizes == b.population_sizes && a.replications == b.replications &&
         a.evaluation_budget == b.evaluation_budget &&
         a.neighbourhood_size == b.neighbourhood_size && a.objective_count == b.objective_count &&
         a.crossover_probability == b.crossover_probability &&
         a.mutation_parent == b.mutation_parent &&
         a.reference_point_rule == b.reference_point_rule &&
         a.first_generation == b.first_generation && a.time_log == b.time_log;
}

// The tests below the driver run the programs' plans from copies; they must not drift.
TEST(Presets, TheCopiesTheLowerFoldersTestWithAreTheProgramsPlans) {
  EXPECT_TRUE(same_plan(default_preset(), karvo_plan()));
  EXPECT_TRUE(same_plan(timed_preset(), karvo_timed_plan()));
  EXPECT_FALSE(same_plan(default_preset(), karvo_timed_plan()));
}

TEST(Presets, FindErrorInNamesWhatTheProgramCannotCarryOut) {
  struct Case {
    const char* label;
    void (*change)(ExperimentPreset&);
    std::string_view error;
  };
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
         p.job_counts = {20, 1, 40};
       },
       "a job count is outside 2..1000"},
      {"job count 2", [](ExperimentPreset& p) { p.job_counts = {2}; }, ""},
      {"job count 1000", [](ExperimentPreset& p) { p.job_counts = {1000}; }, ""},
      {"job count 1001", [](ExperimentPreset& p) { p.job_counts = {1001}; },
       "a job count is outside 2..1000"},
      {"Fun_type 4", [](ExperimentPreset& p) { p.fun_types = {ScalarizingType{4}}; },
       "a Fun_type is not 1, 2 or 3"},
      {"population size 0", [](ExperimentPreset& p) { p.population_sizes = {0}; },
       "a population size is outside 1..1000"},
      {"population size 1001", [](ExperimentPreset& p) { p.population_sizes = {1001}; },
       "a population size is outside 1..1000"},
      {"no replication", [](ExperimentPreset& p) { p.replications = 0; },
       "the replication count is below 1"},
      {"negative budget", [](ExperimentPreset& p) { p.evaluation_budget = -1; },
       "the evaluation budget is negative"},
      {"objective count 0", [](ExperimentPreset& p) { p.objective_count = 0; },
       "the objective count is outside 1..4"},
      {"objective count 4", [](ExperimentPreset& p) { p.objective_count = 4; }, ""},
      {"objective count 5", [](ExperimentPreset& p) { p.objective_count = 5; },
       "the objective count is outside 1..4"},
      {"neighbourhood 99 fills the 100 entries",
       [](ExperimentPreset& p) { p.neighbourhood_size = 99; }, ""},
      {"neighbourhood 100", [](ExperimentPreset& p) { p.neighbourhood_size = 100; },
       "the neighbourhood size is outside 0..99"},
      {"crossover probability 1.5", [](ExperimentPreset& p) { p.crossover_probability = 1.5; },
       "the crossover probability is outside 0..1"},
  };
  for (const Case& c : cases) {
    ExperimentPreset preset = default_preset();
    c.change(preset);
    EXPECT_EQ(find_error_in(preset), c.error) << c.label;
  }
}

// The check works at compile time, where the programs use it.
static_assert(find_error_in(default_preset()).empty());
static_assert(!find_error_in([] {
                 ExperimentPreset p = timed_preset();
                 p.neighbourhood_size = 100;
                 return p;
               }())
                   .empty());

}  // namespace

}  // namespace karvo
