#include "problem/lower_bound.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "core/diagnostics.hpp"
#include "core/process_state.hpp"
#include "report/experiment_files.hpp"

namespace karvo {

namespace {

FlowshopInstance instance(int jobs, int machines, std::vector<std::int32_t> times) {
  FlowshopInstance made;
  made.job_count = jobs;
  made.machine_count = machines;
  made.processing_times = std::move(times);
  made.due_dates.assign(jobs, 0);
  return made;
}

TEST(MakespanLowerBound, ShippedTwentyJobInstanceIs1911) {
  reset_process_state();
  EXPECT_EQ(load_lower_bound(KARVO_SOURCE_DIR "/experiment", 20), 1911);
  EXPECT_EQ(diagnostics.problem_count, 0);
}

TEST(MakespanLowerBound, TakesTheLargerOfTheJobAndMachineBounds) {
  // Jobs (5,3,4) and (2,6,1): longest job 12; machine 0 gives 0 + 7 + min(7, 7) = 14, machine 1
  // gives min(5, 2) + 9 + min(4, 1) = 12, machine 2 gives min(8, 8) + 5 + 0 = 13.
  EXPECT_EQ(makespan_lower_bound(instance(2, 3, {5, 3, 4, 2, 6, 1})), 14);
  // One long job (10,10,10) beside (1,1,1): every machine gives 13, the job 30.
  EXPECT_EQ(makespan_lower_bound(instance(2, 3, {10, 10, 10, 1, 1, 1})), 30);
  EXPECT_EQ(makespan_lower_bound(instance(1, 3, {4, 5, 6})), 15);
}

}  // namespace

}  // namespace karvo
