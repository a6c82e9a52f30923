#include "engine/generation_step.hpp"

#include <gtest/gtest.h>

#include <iostream>
#include <limits>
#include <optional>
#include <vector>

#include "core/file_names.hpp"
#include "core/legacy_plans.hpp"
#include "engine/neighbour_update.hpp"
#include "engine/run_draws.hpp"
#include "engine/scalarizing.hpp"
#include "random/uniform_source.hpp"
#include "tests/engine/engine_test_support.hpp"
#include "tests/engine/shipped_run_fixture.hpp"
#include "tests/support/captured_stream.hpp"
#include "tests/support/sequences.hpp"

namespace karvo {

namespace {

using engine_test::archive_points;
using engine_test::Point;
using engine_test::reference;
using engine_test::same_uniform_state;
using engine_test::ShippedRun;

using GenerationStep = ShippedRun;

// The pinned states are those of the first run of KARVO on the shipped data, which agree with
// an independent computation of that run.

TEST_F(GenerationStep, FirstCrossoverPassOfTheDefaultPresetMatchesItsPinnedState) {
  start_run(default_preset(), 20, 150);
  crossover_pass(population, archive);
  EXPECT_EQ(settings.evaluation_count, 268);
  EXPECT_EQ(reference(), (Point{2260, 460}));
  EXPECT_EQ(archive_points(archive), (std::vector<Point>{{2583, 492}, {2557, 735}}));
  expect_sound_population();
}

TEST_F(GenerationStep, FirstMutationPassOfTheDefaultPresetMatchesItsPinnedState) {
  start_run(default_preset(), 20, 150);
  crossover_pass(population, archive);
  mutation_pass(population, archive);
  EXPECT_EQ(settings.evaluation_count, 418);
  EXPECT_EQ(reference(), (Point{2260, 214}));
  EXPECT_EQ(archive_points(archive),
            (std::vector<Point>{{2497, 379}, {2519, 328}, {2491, 456}, {2525, 268}}));
  expect_sound_population();
}

TEST_F(GenerationStep, ProbabilityDrawsNotBelowTheThresholdSkipTheChildButAreConsumed) {
  start_run(default_preset(), 20, 150);
  const RandomState before = random_state;
  crossover_pass(population, archive);
  const RandomState after = random_state;
  const int children = settings.evaluation_count - 150;

  // Replay the uniform source: one probability draw per subproblem, two mate draws after each
  // draw below 0.8 and none after the others.
  random_state = before;
  int expected_children = 0;
  for (int i = 0; i < 150; ++i) {
    if (draw_uniform(random_state.uniform_state) < 0.8) {
      ++expected_children;
      draw_uniform(random_state.uniform_state);
      draw_uniform(random_state.uniform_state);
    }
  }
  EXPECT_EQ(children, expected_children);
  EXPECT_LT(children, 150);
  EXPECT_TRUE(same_uniform_state(random_state, after));
}

TEST_F(GenerationStep, MutationPassDrawsOnePositionAndMakesOneChildPerSubproblem) {
  start_run(default_preset(), 20, 150);
  const RandomState before = random_state;
  mutation_pass(population, archive);
  EXPECT_EQ(settings.evaluation_count, 300);
  const RandomState after = random_state;
  random_state = before;
  for (int i = 0; i < 150; ++i) draw_uniform(random_state.uniform_state);
  EXPECT_TRUE(same_uniform_state(random_state, after));
  // Two integer draws per swap.
  EXPECT_EQ(engine_test::steps_between(before.rand15_state, after.rand15_state), 300);
}

TEST_F(GenerationStep, TimedPresetSpendsTwoEvaluationsPerSubproblemInEveryFullGeneration) {
  start_run(timed_preset(), 20, 200);
  ASSERT_EQ(settings.evaluation_count, 200);
  for (int generation = 1; generation <= 3; ++generation) {
    const int before = settings.evaluation_count;
    crossover_pass(population, archive);
    EXPECT_EQ(settings.evaluation_count, before + 200) << "generation " << generation;
    mutation_pass(population, archive);
    EXPECT_EQ(settings.evaluation_count, before + 400) << "generation " << generation;
  }
  expect_sound_population();
}

TEST_F(GenerationStep, APassStopsExactlyAtTheBudget) {
  struct Case {
    const ExperimentPreset& preset;
    int population_size;
    int budget;
  };
  const Case cases[] = {{default_preset(), 150, 160}, {timed_preset(), 200, 300}};
  for (const Case& c : cases) {
    ExperimentPreset preset = c.preset;
    preset.evaluation_budget = c.budget;
    start_run(preset, 20, c.population_size);
    crossover_pass(population, archive);
    EXPECT_EQ(settings.evaluation_count, c.budget) << "population " << c.population_size;
    // With the budget spent, the mutation pass ends before its first draw.
    const RandomState before = random_state;
    mutation_pass(population, archive);
    crossover_pass(population, archive);
    EXPECT_EQ(settings.evaluation_count, c.budget) << "population " << c.population_size;
    EXPECT_TRUE(same_uniform_state(random_state, before));
    EXPECT_EQ(random_state.rand15_state, before.rand15_state);
    archive.clear();
  }
}

TEST_F(GenerationStep, ABudgetSpentByTheInitializationLeavesNoChildAndNoDraw) {
  ExperimentPreset preset = default_preset();
  preset.evaluation_budget = 150;
  start_run(preset, 20, 150);
  const RandomState before = random_state;
  crossover_pass(population, archive);
  mutation_pass(population, archive);
  EXPECT_EQ(settings.evaluation_count, 150);
  EXPECT_TRUE(same_uniform_state(random_state, before));
  EXPECT_EQ(random_state.rand15_state, before.rand15_state);
}

// Small populations use the neighbourhood they can fill. The list entries past its count are
// pointed at an unused slot whose schedule is not a permutation, so any pass that read them
// would leave a schedule that is not a permutation behind.
class SmallPopulation : public ShippedRun {
 protected:
  void start_small(const ExperimentPreset& preset, const std::string& weights, int size) {
    dir.write("weights/2d" + std::to_string(size) + ".dat", weights);
    CapturedStream err(std::cerr);
    start_run(preset, 20, size);
    for (int i = 0; i < size; ++i) {
      NeighbourList& n = population[i].neighbours;
      for (int e = n.count; e < max_neighbour_entries; ++e) n.entries[e] = unused_slot;
    }
  }
  static constexpr int unused_slot = Population::capacity - 1;
};

TEST_F(SmallPopulation, ThreeSubproblemsDrawMatesOnlyAmongTheTwoNearestEntries) {
  for (const ExperimentPreset& preset : {default_preset(), timed_preset()}) {
    start_small(preset, "0 1\n0.5 0.5\n1 0\n", 3);
    ASSERT_EQ(population[0].neighbours.count, 3);
    for (int generation = 0; generation < 50; ++generation) {
      const RandomState before = random_state;
      crossover_pass(population, archive);
      mutation_pass(population, archive);
      if (!preset.crossover_probability.has_value()) {
        // Two mate draws and one mutation position per subproblem, as in a full neighbourhood.
        const RandomState after = random_state;
        random_state = before;
        for (int draw = 0; draw < 3 * 3; ++draw) draw_uniform(random_state.uniform_state);
        ASSERT_TRUE(same_uniform_state(random_state, after)) << "generation " << generation;
        random_state = after;
      }
    }
    expect_sound_population();
    for (const ArchiveNode* node = archive.first(); node != nullptr; node = node->next) {
      ASSERT_TRUE(is_permutation_of_jobs(node->member, 20));
    }
    archive.clear();
  }
}

TEST_F(SmallPopulation, ASingleSubproblemIsItsOwnOnlyMate) {
  start_small(timed_preset(), "0.5 0.5\n", 1);
  ASSERT_EQ(population[0].neighbours.count, 1);
  for (int generation = 0; generation < 20; ++generation) {
    crossover_pass(population, archive);
    mutation_pass(population, archive);
  }
  EXPECT_EQ(settings.evaluation_count, 1 + 2 * 20);
  expect_sound_population();
}

// A plan may number its first generation up to the largest int and give the largest budget: with
// one subproblem the generation limit is that int too, and the last generation is the largest
// number, after which the loop ends instead of counting past it.
TEST_F(SmallPopulation, TheLargestGenerationNumberIsTheLastGeneration) {
  ExperimentPreset preset = timed_preset();
  preset.first_generation = std::numeric_limits<int>::max();
  preset.evaluation_budget = std::numeric_limits<int>::max();
  start_small(preset, "0.5 0.5\n", 1);
  settings.max_generations = generation_limit(preset, 1);
  ASSERT_EQ(settings.max_generations, std::numeric_limits<int>::max());
  EXPECT_EQ(carry_out_generations(population, archive), std::nullopt);
  EXPECT_EQ(settings.evaluation_count, 1 + 2);  // the initialization, then one generation
  expect_sound_population();
}

using MissingWeights = engine_test::ShippedRunWithoutWeights;

TEST_F(MissingWeights, PassesOverNoSubproblemSpendNothing) {
  CapturedStream out(std::cout);
  start_run(default_preset(), 20, 150);
  crossover_pass(population, archive);
  mutation_pass(population, archive);
  EXPECT_EQ(settings.evaluation_count, 0);
  EXPECT_EQ(archive.first(), nullptr);
}

}  // namespace

// A two-job instance in which the mutation child trades makespan for tardiness, so that the
// neighbour update decides differently with and without the child in the archive's scale.
class ChildOrder : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_process_state();
    settings.preset.crossover_probability = std::nullopt;
    settings.job_count = 2;
    settings.subproblem_count = 1;
    // Job 0 takes 10 on the first machine, job 1 takes 19 on the last; job 0 is due at 0.
    instance.job_count = 2;
    instance.machine_count = legacy_machine_count;
    settings.machine_count = legacy_machine_count;
    instance.processing_times.assign(2 * legacy_machine_count, 0);
    instance.processing_times[0] = 10;
    instance.processing_times[2 * legacy_machine_count - 1] = 19;
    instance.due_dates = {0, 100};
    publish(instance);
    allocate_completion_times(2, legacy_machine_count);
    reference_point.components = {0, 0, 0, 0};
    Subproblem& only = population[0];
    only.weight = {0.5, 0.5};
    only.fun_type = ScalarizingType{2};
    only.neighbours.count = 1;
    only.neighbours.entries[0] = 0;
    set_sequence(only.current, {1, 0});
    evaluate(only.current, 2, legacy_machine_count);
    update_archive(only.current, archive);
  }

  FlowshopInstance instance;
  Population population;
  NondominatedArchive archive;
};

TEST_F(ChildOrder, TheChildIsInTheArchiveBeforeItsNeighboursJudgeIt) {
  ASSERT_EQ(population[0].current.objectives[0], 19);
  ASSERT_EQ(population[0].current.objectives[1], 19);
  Individual swapped;
  set_sequence(swapped, {0, 1});
  evaluate(swapped, 2, legacy_machine_count);
  ASSERT_EQ(swapped.objectives[0], 29);
  ASSERT_EQ(swapped.objectives[1], 10);
  // Weighted sum with scale (19, 19), the archive without the child: the child gives
  // (29 + 10) / 38 > 1, the current 1. With the child archived the scale is (29, 19): the
  // child gives 0.5 + 5 / 19 = 0.763..., the current 19 / 58 + 0.5 = 0.827..., and wins.
  random_state.rand15_state = engine_test::state_before_indices(2, {0, 1});
  mutation_pass(population, archive);
  EXPECT_EQ(settings.evaluation_count, 1);
  EXPECT_EQ(sequence_of(population[0].current, 2), (std::vector<int>{0, 1}));
  EXPECT_EQ(archive_points(archive), (std::vector<Point>{{29, 10}, {19, 19}}));
}

// Three subproblems on six jobs whose schedules all evaluate to (0, 0): the first child of a
// pass enters the empty archive and every later one is rejected as equal, and type 4 keeps
// every current. The archive thus shows the first mutation child.
class MutationParentChoice : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_process_state();
    settings.job_count = 6;
    settings.subproblem_count = 3;
    instance.job_count = 6;
    instance.machine_count = legacy_machine_count;
    settings.machine_count = legacy_machine_count;
    instance.processing_times.assign(6 * legacy_machine_count, 0);
    instance.due_dates.assign(6, 0);
    publish(instance);
    allocate_completion_times(6, legacy_machine_count);
    for (int i = 0; i < 3; ++i) {
      population[i].fun_type = ScalarizingType{4};
      population[i].neighbours.count = 3;
      for (int e = 0; e < 3; ++e) population[i].neighbours.entries[e] = (i + e) % 3;
      set_sequence(population[i].current, i == 0 ? own : other);
    }
    advance_seed();
  }

  // Whether `child` is `parent` with at most one exchange of two positions.
  static bool one_swap_from(const std::vector<int>& parent, const std::vector<int>& child) {
    int differences = 0;
    for (std::size_t p = 0; p < parent.size(); ++p) differences += parent[p] != child[p];
    return differences == 0 || differences == 2;
  }

  const std::vector<int> own{0, 1, 2, 3, 4, 5};
  const std::vector<int> other{5, 4, 3, 2, 1, 0};
  FlowshopInstance instance;
  Population population;
  NondominatedArchive archive;
};

TEST_F(MutationParentChoice, DefaultPresetMutatesTheOwnScheduleAndTimedTheDrawnNeighbours) {
  // The first position drawn for subproblem 0 is entry trunc(u * 2) of (0 1 2).
  const RandomState saved = random_state;
  const int k = static_cast<int>(draw_uniform(random_state.uniform_state) * 2);
  random_state = saved;
  ASSERT_EQ(k, 1) << "the drawn entry must name another subproblem";

  for (const ExperimentPreset& preset : {default_preset(), timed_preset()}) {
    settings.preset = preset;
    const RandomState start = random_state;
    mutation_pass(population, archive);
    ASSERT_NE(archive.first(), nullptr);
    const std::vector<int> child = sequence_of(archive.first()->member, 6);
    const bool from_own = preset.mutation_parent == MutationParent::own;
    EXPECT_TRUE(one_swap_from(from_own ? own : other, child)) << "own " << from_own;
    EXPECT_FALSE(one_swap_from(from_own ? other : own, child)) << "own " << from_own;
    // The parents keep their schedules.
    EXPECT_EQ(sequence_of(population[0].current, 6), own);
    EXPECT_EQ(sequence_of(population[1].current, 6), other);
    archive.clear();
    random_state = start;
  }
}

}  // namespace karvo
