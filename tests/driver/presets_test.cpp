#include "driver/presets.hpp"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace karvo {

namespace {

std::vector<int> listed(std::span<const int> values) {
  return {values.begin(), values.end()};
}

TEST(Presets, DefaultPresetCarriesThePlanOfKarvo) {
  const ExperimentPreset& p = default_preset;
  EXPECT_EQ(listed(p.job_counts), (std::vector<int>{20, 40, 60, 80}));
  EXPECT_EQ(listed(p.fun_types), (std::vector<int>{3}));
  EXPECT_EQ(listed(p.population_sizes), (std::vector<int>{150}));
  EXPECT_EQ(p.replications, 1);
  EXPECT_EQ(p.evaluation_budget, 100000);
  EXPECT_EQ(p.neighbourhood_size, 10);
  EXPECT_EQ(p.objective_count, 2);
  ASSERT_TRUE(p.crossover_probability.has_value());
  EXPECT_EQ(*p.crossover_probability, 0.8);
  EXPECT_EQ(p.mutation_parent, MutationParent::own);
  EXPECT_EQ(p.reference_point_rule, ReferencePointRule::improvement);
  EXPECT_EQ(p.first_generation, 0);
  EXPECT_FALSE(p.time_log);
}

TEST(Presets, TimedPresetCarriesThePlanOfKarvoTimed) {
  const ExperimentPreset& p = timed_preset;
  EXPECT_EQ(listed(p.job_counts), (std::vector<int>{20}));
  EXPECT_EQ(listed(p.fun_types), (std::vector<int>{3}));
  EXPECT_EQ(listed(p.population_sizes), (std::vector<int>{200}));
  EXPECT_EQ(p.replications, 2);
  EXPECT_EQ(p.evaluation_budget, 100000);
  EXPECT_EQ(p.neighbourhood_size, 10);
  EXPECT_EQ(p.objective_count, 2);
  EXPECT_FALSE(p.crossover_probability.has_value());
  EXPECT_EQ(p.mutation_parent, MutationParent::neighbour);
  EXPECT_EQ(p.reference_point_rule, ReferencePointRule::decay);
  EXPECT_EQ(p.first_generation, 2);
  EXPECT_TRUE(p.time_log);
}

constexpr std::array<int, 1> one_job{1};
constexpr std::array<int, 1> two_jobs{2};
constexpr std::array<int, 1> thousand_jobs{1000};
constexpr std::array<int, 1> thousand_and_one_jobs{1001};
constexpr std::array<int, 3> one_bad_job_count{20, 1, 40};
constexpr std::array<int, 1> no_population{0};

constexpr ExperimentPreset with_job_counts(std::span<const int> job_counts) {
  ExperimentPreset p = default_preset;
  p.job_counts = job_counts;
  return p;
}
constexpr ExperimentPreset with_objectives(int objective_count) {
  ExperimentPreset p = default_preset;
  p.objective_count = objective_count;
  return p;
}
constexpr ExperimentPreset with_neighbourhood(int neighbourhood_size) {
  ExperimentPreset p = default_preset;
  p.neighbourhood_size = neighbourhood_size;
  return p;
}

// The check works at compile time, where the programs use it.
static_assert(is_runnable(default_preset));
static_assert(is_runnable(timed_preset));
static_assert(!is_runnable(with_job_counts(one_job)));
static_assert(!is_runnable(with_neighbourhood(100)));

TEST(Presets, IsRunnableRejectsWhatTheProgramCannotCarryOut) {
  struct Case {
    const char* label;
    ExperimentPreset preset;
    bool runnable;
  };
  ExperimentPreset no_job_counts = default_preset;
  no_job_counts.job_counts = {};
  ExperimentPreset no_fun_types = default_preset;
  no_fun_types.fun_types = {};
  ExperimentPreset no_population_sizes = default_preset;
  no_population_sizes.population_sizes = {};
  ExperimentPreset empty_population = default_preset;
  empty_population.population_sizes = no_population;
  const Case cases[] = {
      {"job count 1", with_job_counts(one_job), false},
      {"job count 2", with_job_counts(two_jobs), true},
      {"job count 1000", with_job_counts(thousand_jobs), true},
      {"job count 1001", with_job_counts(thousand_and_one_jobs), false},
      {"one bad job count among good ones", with_job_counts(one_bad_job_count), false},
      {"objective count 0", with_objectives(0), false},
      {"objective count 1", with_objectives(1), true},
      {"objective count 4", with_objectives(4), true},
      {"objective count 5", with_objectives(5), false},
      {"neighbourhood 99 fills the 100 entries", with_neighbourhood(99), true},
      {"neighbourhood 100", with_neighbourhood(100), false},
      {"empty job count list", no_job_counts, false},
      {"empty Fun_type list", no_fun_types, false},
      {"empty population size list", no_population_sizes, false},
      {"population size 0", empty_population, false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_runnable(c.preset), c.runnable) << c.label;
}

}  // namespace

}  // namespace karvo
