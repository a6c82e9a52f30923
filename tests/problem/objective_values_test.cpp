// The folds of the objectives and the bounds that keep their values within 32 bits.
#include "problem/objective_values.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "core/process_state.hpp"

namespace karvo {

namespace {

class ObjectiveValues : public ::testing::Test {
 protected:
  void SetUp() override { reset_process_state(); }
  void TearDown() override { reset_process_state(); }
};

// Three jobs finishing at 10, 25 and 30 with due dates 12, 20, 26 and weights 2, 3, 0: lateness
// -2, 5, 4; tardiness 0, 5, 4.
TEST_F(ObjectiveValues, EachObjectiveFoldsTheFinishTimesOfItsJobs) {
  FlowshopInstance instance;
  instance.job_count = 3;
  instance.machine_count = 1;
  instance.processing_times = {10, 15, 5};
  instance.due_dates = {12, 20, 26};
  instance.weights = {2, 3, 0};
  publish(instance);
  const std::vector<std::int32_t> sequence{0, 1, 2};
  const std::vector<std::int32_t> finish{10, 25, 30};
  struct Case {
    Objective objective;
    std::int32_t value;
  };
  for (const Case& c : {Case{Objective::makespan, 30}, Case{Objective::total_flowtime, 65},
                        Case{Objective::maximum_tardiness, 5}, Case{Objective::total_tardiness, 9},
                        Case{Objective::total_weighted_tardiness, 15}}) {
    EXPECT_EQ(objective_value(c.objective, sequence.data(), finish.data(), 3), c.value)
        << static_cast<int>(c.objective);
    // A prefix continued by the rest gives the same value.
    const std::int64_t prefix =
        continued_objective(c.objective, 0, sequence.data(), finish.data(), 1);
    EXPECT_EQ(continued_objective(c.objective, prefix, sequence.data() + 1, finish.data() + 1, 2),
              c.value)
        << static_cast<int>(c.objective);
  }
}

// Two jobs on three machines, times (4 9 2) and (7 1 3): the sum of all times is 26; the rows'
// largest times 9 and 7 with (m - 1) times the largest, 9, give 34: U = 26. Due dates -5 and 8,
// weights 4 and 1.
TEST_F(ObjectiveValues, BoundsFollowTheLongestPathThroughTheSchedule) {
  FlowshopInstance instance;
  instance.job_count = 2;
  instance.machine_count = 3;
  instance.processing_times = {4, 9, 2, 7, 1, 3};
  instance.due_dates = {-5, 8};
  instance.weights = {4, 1};
  EXPECT_EQ(objective_bound(instance, Objective::makespan), 26);
  EXPECT_EQ(objective_bound(instance, Objective::total_flowtime), 52);
  EXPECT_EQ(objective_bound(instance, Objective::maximum_tardiness), 26 + 8);
  EXPECT_EQ(objective_bound(instance, Objective::total_tardiness), (26 + 5) + (26 + 8));
  EXPECT_EQ(objective_bound(instance, Objective::total_weighted_tardiness),
            4 * (26 + 5) + 1 * (26 + 8));
  // Many jobs: the rows' largest times and the machines bound the path below the sum of all.
  FlowshopInstance wide;
  wide.job_count = 4;
  wide.machine_count = 2;
  wide.processing_times = {5, 1, 1, 5, 2, 2, 3, 1};
  wide.due_dates = {0, 0, 0, 0};
  EXPECT_EQ(objective_bound(wide, Objective::makespan), 5 + 5 + 2 + 3 + 5);
}

TEST_F(ObjectiveValues, AnInstanceWhoseSumsCouldPassThirtyBitsIsRefusedForThem) {
  // 1000 jobs of 999 on 100 machines: U = 999 * 1000 + 999 * 99 = 1097901; the flowtime could
  // reach 1000 U, beyond 2^30 - 1; the makespan and the maximum tardiness are far within it.
  FlowshopInstance instance;
  instance.job_count = 1000;
  instance.machine_count = 100;
  instance.processing_times.assign(100000, 999);
  instance.due_dates.assign(1000, 0);
  EXPECT_EQ(objective_overflow_problem(instance, default_objectives), "");
  EXPECT_EQ(objective_overflow_problem(instance, {Objective::makespan, Objective::total_flowtime}),
            "the total flowtime could reach 1097901000 on this instance, beyond the 1073741823 of "
            "a 32-bit objective value");
  // Taillard's times, at most 99: even 1000 jobs on 100 machines keep the flowtime within.
  instance.processing_times.assign(100000, 99);
  EXPECT_EQ(objective_overflow_problem(instance, {Objective::makespan, Objective::total_flowtime}),
            "");
}

}  // namespace

}  // namespace karvo
