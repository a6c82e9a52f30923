/*
 * Checks how a plan is unrolled into single runs and which inputs a legacy run is given.
 */
#include "engine/run.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace karvo {

namespace {

// Joins the runs into one text, each key followed by a space, so a single comparison covers
// content and order.
std::string keys(const std::vector<RunDescription>& runs) {
  std::string text;
  for (const RunDescription& run : runs) {
    text += std::to_string(run.job_count) + "/" + std::to_string(fun_type_number(run.fun_type)) +
            "/" + std::to_string(run.population_size) + "/" + std::to_string(run.replication) + " ";
  }
  return text;
}

// Values keep the order of the plan and are not sorted, so 40 comes before 20. Replications count
// from 1 and change fastest, giving 2 * 2 * 2 * 2 = 16 runs.
TEST(ListRuns, JobCountsThenFunTypesThenPopulationSizesThenReplications) {
  ExperimentPreset plan;
  plan.job_counts = {40, 20};
  plan.fun_types = {ScalarizingType::weighted_tchebycheff, ScalarizingType::weighted_sum};
  plan.population_sizes = {150, 100};
  plan.replications = 2;
  EXPECT_EQ(keys(list_runs(plan)),
            "40/3/150/1 40/3/150/2 40/3/100/1 40/3/100/2 40/2/150/1 40/2/150/2 40/2/100/1 "
            "40/2/100/2 20/3/150/1 20/3/150/2 20/3/100/1 20/3/100/2 20/2/150/1 20/2/150/2 "
            "20/2/100/1 20/2/100/2 ");
}

TEST(LegacyRunInputs, NameTheWeightsFileAndLeaveTheInstanceToTheRun) {
  const RunInputs inputs = legacy_run_inputs({40, ScalarizingType::weighted_sum, 150, 2}, 2);
  EXPECT_EQ(inputs.weights_file, "weights/2d150.dat");
  EXPECT_EQ(inputs.instance, nullptr);
}

}  // namespace

}  // namespace karvo
