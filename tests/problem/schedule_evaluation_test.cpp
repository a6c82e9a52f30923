/*
 * Checks compute_makespan, compute_max_tardiness, compute_objective and evaluate on small
 * instances worked by hand. use_instance parses a text, publishes it as problem_data and allocates
 * completion_times, and has to run before an evaluation. The functions are linked through that
 * global table: a makespan call fills it, and compute_max_tardiness then reads it without
 * scheduling afresh, so the order of calls decides the result.
 */
#include "problem/schedule_evaluation.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/process_state.hpp"
#include "core/settings.hpp"
#include "problem/flowshop_instance.hpp"
#include "problem/instance_reader.hpp"
#include "tests/support/sequences.hpp"

namespace karvo {

namespace {

using Values = std::vector<std::int32_t>;

class ScheduleEvaluation : public ::testing::Test {
 protected:
  void SetUp() override { reset_process_state(); }
  // The published problem data refers to the fixture's own instance, which is about to go.
  void TearDown() override { reset_process_state(); }

  // Makes `text` the published problem data of a run with n jobs on m machines.
  void use_instance(int n, int m, std::string_view text) {
    // parse_instance needs the counts and sized arrays, publish the parsed values, and the
    // evaluation a completion table for n jobs on m machines; hence this order.
    instance_.job_count = n;
    instance_.machine_count = m;
    instance_.processing_times.assign(static_cast<std::size_t>(n) * m, 0);
    instance_.due_dates.assign(n, 0);
    // In a helper this assertion ends the helper only, not the calling test.
    ASSERT_EQ(parse_instance(text, instance_), "");
    publish(instance_);
    allocate_completion_times(n, m);
    settings.job_count = n;
  }

  // The completion times of job j on machines 0 .. m - 1.
  static Values completions_of(int j, int m) {
    // Rows are indexed by job, not by position in the sequence, so job 0 is found in the same
    // place for (0, 1) and (1, 0).
    const auto row = completion_times.entries.begin() + j * m;
    return Values(row, row + m);
  }

 private:
  // Kept in the fixture, not local to use_instance, because problem_data refers to its arrays
  // after that call has returned.
  FlowshopInstance instance_;
};

// Two jobs on three machines: times (5, 3, 4) and (2, 6, 1), due dates 10 and 12.
constexpr const char* worked_example = "5 3 4 2 6 1 10 12";

TEST_F(ScheduleEvaluation, WorkedExampleGivesMakespanTardinessAndCompletionTimes) {
  struct Case {
    Values sequence;
    std::int32_t makespan;
    std::int32_t tardiness;
    Values job0;
    Values job1;
  };
  // An operation starts once the job's previous machine and the machine's previous job are both
  // done. In (0, 1), job 1 ends at 5 + 2 = 7, max(7, 8) + 6 = 14 and max(14, 12) + 1 = 15; the
  // jobs are late by 12 - 10 = 2 and 15 - 12 = 3, so the maximum is 3.
  const Case cases[] = {
      {{0, 1}, 15, 3, {5, 8, 12}, {7, 14, 15}},
      {{1, 0}, 15, 5, {7, 11, 15}, {2, 8, 9}},
  };
  use_instance(2, 3, worked_example);
  for (const Case& c : cases) {
    const std::string label =
        "sequence (" + std::to_string(c.sequence[0]) + ", " + std::to_string(c.sequence[1]) + ")";
    EXPECT_EQ(compute_makespan(c.sequence.data(), 2, 3), c.makespan) << label;
    EXPECT_EQ(completions_of(0, 3), c.job0) << label;
    EXPECT_EQ(completions_of(1, 3), c.job1) << label;
    EXPECT_EQ(compute_max_tardiness(c.sequence.data(), 2, 3), c.tardiness) << label;

    Individual x;
    set_sequence(x, c.sequence);
    evaluate(x, 2, 3);
    EXPECT_EQ(x.objectives[0], c.makespan) << label;
    EXPECT_EQ(x.objectives[1], c.tardiness) << label;
  }
}

TEST_F(ScheduleEvaluation, SingleJobMakespanIsTheSumOfItsTimes) {
  // Three jobs are published, but a sequence length of 1 restricts the schedule to the job that &j
  // points to.
  use_instance(3, 4, "1 2 3 4  10 0 7 1  9 9 9 9  0 0 0");
  const std::int32_t sums[] = {10, 18, 36};
  for (std::int32_t j = 0; j < 3; ++j) {
    EXPECT_EQ(compute_makespan(&j, 1, 4), sums[j]) << "job " << j;
  }
}

TEST_F(ScheduleEvaluation, TardinessIsZeroForOnTimeJobsAndNeverNegative) {
  struct Case {
    const char* due_dates;
    std::int32_t tardiness;
  };
  // Sequence (0, 1) finishes job 0 at 12 and job 1 at 15.
  const Case cases[] = {
      {"100 100", 0},                // far ahead of both: 0, not -85
      {"12 15", 0},                  // each job finishes exactly at its due date
      {"11 15", 1},                  // one unit late
      {"12 14", 1},   {"0 -5", 20},  // negative due dates are taken as they are
  };
  const std::int32_t sequence[] = {0, 1};
  for (const Case& c : cases) {
    use_instance(2, 3, std::string("5 3 4 2 6 1 ") + c.due_dates);
    // Called for its side effect: it fills the completion times that the next line reads.
    compute_makespan(sequence, 2, 3);
    EXPECT_EQ(compute_max_tardiness(sequence, 2, 3), c.tardiness) << "due dates " << c.due_dates;
  }
}

TEST_F(ScheduleEvaluation, TardinessReadsTheCompletionTimesOfTheLastMakespan) {
  use_instance(2, 3, worked_example);
  const std::int32_t forward[] = {0, 1};
  const std::int32_t backward[] = {1, 0};
  compute_makespan(backward, 2, 3);
  EXPECT_EQ(compute_max_tardiness(forward, 2, 3), 5);  // backward's tardiness, not forward's 3
  compute_makespan(forward, 2, 3);
  EXPECT_EQ(compute_max_tardiness(backward, 2, 3), 3);
}

TEST_F(ScheduleEvaluation, ObjectiveIndexOtherThanZeroOrOneGivesZero) {
  use_instance(2, 3, worked_example);
  Individual x;
  set_sequence(x, {0, 1});
  EXPECT_EQ(compute_objective(x, 0, 2, 3), 15);
  EXPECT_EQ(compute_objective(x, 1, 2, 3), 3);
  for (const int k : {2, 3, -1, 1000}) EXPECT_EQ(compute_objective(x, k, 2, 3), 0) << "k " << k;
}

TEST_F(ScheduleEvaluation, EvaluateTwiceGivesTheSameObjectivesAndCountsNothing) {
  use_instance(2, 3, worked_example);
  // A nonzero start value reveals a reset as well as an increment.
  settings.evaluation_count = 17;
  Individual x;
  set_sequence(x, {1, 0});
  evaluate(x, 2, 3);
  const Objectives first = x.objectives;
  evaluate(x, 2, 3);
  EXPECT_EQ(x.objectives, first);
  EXPECT_EQ(x.objectives[0], 15);
  EXPECT_EQ(x.objectives[1], 5);
  EXPECT_EQ(x.sequence[0], 1);
  EXPECT_EQ(x.sequence[1], 0);
  EXPECT_EQ(settings.evaluation_count, 17);
}

TEST_F(ScheduleEvaluation, EvaluateSetsOnlyTheUsedObjectives) {
  use_instance(2, 3, worked_example);
  settings.preset.objective_count = 1;
  Individual x;
  set_sequence(x, {0, 1});
  // No objective of this schedule can be -1, so an entry still at -1 was not written.
  x.objectives = {-1, -1, -1, -1};
  evaluate(x, 2, 3);
  EXPECT_EQ(x.objectives, (Objectives{15, -1, -1, -1}));
}

TEST_F(ScheduleEvaluation, EvaluateComputesTheMakespanBeforeTheTardiness) {
  use_instance(2, 3, worked_example);
  const std::int32_t backward[] = {1, 0};
  compute_makespan(backward, 2, 3);  // leaves the other sequence's completion times behind
  Individual x;
  set_sequence(x, {0, 1});
  // With the leftover times of (1, 0), the tardiness would come out as 5 instead of 3.
  evaluate(x, 2, 3);
  EXPECT_EQ(x.objectives[1], 3);
}

}  // namespace

}  // namespace karvo
