/*
 * Checks the state that start_run leaves behind before any crossover or mutation pass has run.
 * Apart from the file name check, each test starts a run on 20 jobs and then reads the shared
 * settings, random state, population and archive. Tests that need another weights file or captured
 * output arrange it before start_run, because the weights are read and the messages printed during
 * that call.
 */
#include "engine/initialization.hpp"

#include <gtest/gtest.h>

#include <iostream>
#include <vector>

#include "core/file_names.hpp"
#include "core/legacy_plans.hpp"
#include "engine/variation_operators.hpp"
#include "tests/engine/engine_test_support.hpp"
#include "tests/engine/shipped_run_fixture.hpp"
#include "tests/support/captured_stream.hpp"
#include "tests/support/sequences.hpp"

namespace karvo {

namespace {

using engine_test::archive_points;
using engine_test::Point;
using engine_test::reference;
using engine_test::ShippedRun;

using Initialization = ShippedRun;

TEST(WeightsFileName, FollowsTheObjectiveCountAndPopulationSize) {
  EXPECT_EQ(weights_file_name(2, 150), "weights/2d150.dat");
  EXPECT_EQ(weights_file_name(2, 200), "weights/2d200.dat");
}

// The state after the initialization of the first run of KARVO on the shipped data, which agrees
// with an independent computation of that run.
TEST_F(Initialization, FirstRunOfTheDefaultPresetMatchesItsPinnedState) {
  start_run(default_preset(), 20, 150);
  EXPECT_EQ(settings.subproblem_count, 150);
  EXPECT_EQ(settings.evaluation_count, 150);
  expect_sound_population();
  // 20 draws for each of the 150 random sequences, and nothing else.
  EXPECT_EQ(engine_test::steps_between(1, random_state.rand15_state), 3000);
  // The reference point is below both archived points in each objective (2260 < 2557, 460 < 531),
  // so it cannot be checked as the minimum over the archive.
  EXPECT_EQ(reference(), (Point{2260, 460}));
  EXPECT_EQ(archive_points(archive), (std::vector<Point>{{2557, 735}, {2590, 531}}));
}

TEST_F(Initialization, DrawsNothingFromTheUniformSource) {
  start_run(default_preset(), 20, 150);
  EXPECT_EQ(random_state.uniform_state, -6244);
  EXPECT_EQ(random_state.uniform_state2, 123456789);
}

TEST_F(Initialization, EachSubproblemKeepsItsOwnRandomScheduleInIndexOrder) {
  start_run(default_preset(), 20, 150);
  // Replay the integer source from its start: subproblem i holds the i-th random sequence.
  random_state.rand15_state = 1;
  // One individual serves all 150 replays, so it is cleared before each sequence. The replay
  // overwrites the global random state, which is harmless once the population is built.
  Individual x;
  for (int i = 0; i < 150; ++i) {
    x.clear();
    randomize_sequence(x);
    ASSERT_EQ(sequence_of(population[i].current, 20), sequence_of(x, 20)) << "subproblem " << i;
  }
}

TEST_F(Initialization, SetsEveryLiveSubproblemsWeightTypeAndNeighbourhood) {
  start_run(default_preset(), 20, 150);
  // The shipped file runs from (0, 1) to (1, 0): the two ends use the weighted sum.
  EXPECT_EQ(population[0].weight[0], 0.0);
  EXPECT_EQ(population[0].weight[1], 1.0);
  EXPECT_EQ(population[149].weight[0], 1.0);
  EXPECT_EQ(fun_type_number(population[0].fun_type), 2);
  EXPECT_EQ(fun_type_number(population[149].fun_type), 2);
  // Only the interior indices 1 to 148 are checked here, as the two end vectors take the other
  // type.
  for (int i = 1; i < 149; ++i) {
    ASSERT_EQ(fun_type_number(population[i].fun_type), 3) << "subproblem " << i;
  }
  for (int i = 0; i < 150; ++i) {
    // The count of 11 includes the subproblem itself, which comes first in its own list.
    ASSERT_EQ(population[i].neighbours.count, 11) << "subproblem " << i;
    ASSERT_EQ(population[i].neighbours.entries[0], i) << "subproblem " << i;
  }
}

TEST_F(Initialization, SpendsOneEvaluationPerSubproblemWhateverTheBudget) {
  ExperimentPreset preset = default_preset();
  preset.evaluation_budget = 10;
  // The budget of 10 does not cut the initialization short: all 150 schedules are still evaluated.
  start_run(preset, 20, 150);
  EXPECT_EQ(settings.evaluation_count, 150);
}

TEST_F(Initialization, FewerVectorsThanANeighbourhoodAreReportedOnce) {
  // The name must match objective count 2 and population size 3, or the run would not find these
  // vectors.
  dir.write("weights/2d3.dat", "0 1\n0.5 0.5\n1 0\n");
  CapturedStream err(std::cerr);
  start_run(default_preset(), 20, 3);
  EXPECT_EQ(err.line_count(), 1);
  EXPECT_NE(err.text().find("weights/2d3.dat"), std::string::npos) << err.text();
  EXPECT_EQ(settings.evaluation_count, 3);
  // With three vectors the neighbourhood shrinks from 11 entries to 3, the whole population.
  EXPECT_EQ(population[0].neighbours.count, 3);
}

using InitializationWithoutWeights = engine_test::ShippedRunWithoutWeights;

TEST_F(InitializationWithoutWeights, AMissingWeightsFileGivesNoSubproblemAndNoEvaluation) {
  CapturedStream out(std::cout);
  start_run(default_preset(), 20, 150);
  EXPECT_EQ(out.text(), "failed to open weights/2d150.dat\n");
  EXPECT_EQ(settings.subproblem_count, 0);
  EXPECT_EQ(settings.evaluation_count, 0);
  EXPECT_EQ(archive.first(), nullptr);
  // The integer source still holds its start value 1, so no sequence was drawn.
  EXPECT_EQ(random_state.rand15_state, 1u);
}

}  // namespace

}  // namespace karvo
