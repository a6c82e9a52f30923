// The greedy constructions on instances worked by hand, the budget rule of the insertion moves,
// the insertion local search and the destruction move.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <vector>

#include "archive/nondominated_archive.hpp"
#include "core/legacy_plans.hpp"
#include "core/process_state.hpp"
#include "core/settings.hpp"
#include "engine/evaluation_road.hpp"
#include "engine/greedy_insertion.hpp"
#include "engine/insertion_local_search.hpp"
#include "engine/iterated_greedy.hpp"
#include "engine/reference_point.hpp"
#include "engine/schedule_judge.hpp"
#include "problem/flowshop_instance.hpp"
#include "problem/schedule_evaluation.hpp"
#include "random/random_state.hpp"
#include "tests/engine/engine_test_support.hpp"
#include "tests/engine/shipped_run_fixture.hpp"
#include "tests/support/sequences.hpp"

namespace karvo {

namespace {

using engine_test::archive_points;
using engine_test::Point;

// A run on an instance given in the test, prepared as start_run prepares one.
class InsertionMoves : public ::testing::Test {
 protected:
  void SetUp() override { reset_process_state(); }
  void TearDown() override { reset_process_state(); }

  void prepare(const std::vector<std::vector<std::int32_t>>& times,
               const std::vector<std::int32_t>& due_dates, int budget) {
    const int n = static_cast<int>(times.size());
    const int m = static_cast<int>(times[0].size());
    instance.job_count = n;
    instance.machine_count = m;
    instance.processing_times.clear();
    for (const auto& row : times) {
      instance.processing_times.insert(instance.processing_times.end(), row.begin(), row.end());
    }
    instance.due_dates = due_dates;
    settings.preset = default_preset();
    settings.preset.evaluation_budget = budget;
    settings.job_count = n;
    settings.machine_count = m;
    publish(instance);
    allocate_completion_times(n, m);
    reset_reference_point();
  }

  // A random instance of n jobs on m machines, times 1 .. 99, due dates that leave some late.
  void prepare_random(int n, int m, int budget, unsigned seed) {
    std::mt19937 generator(seed);
    std::uniform_int_distribution<int> time(1, 99);
    std::vector<std::vector<std::int32_t>> times(n, std::vector<std::int32_t>(m));
    for (auto& row : times) {
      for (auto& p : row) p = time(generator);
    }
    std::uniform_int_distribution<int> due(0, 50 * (n + m));
    std::vector<std::int32_t> due_dates(n);
    for (auto& d : due_dates) d = due(generator);
    prepare(times, due_dates, budget);
  }

  // The objectives of `sequence` evaluated from scratch.
  static Objectives evaluated(const std::vector<std::int32_t>& sequence) {
    Individual x;
    x.clear();
    set_sequence(x, sequence);
    evaluate(x, settings.job_count, settings.machine_count);
    return x.objectives;
  }

  FlowshopInstance instance;
  NondominatedArchive archive;
  InsertionScratch scratch;
};

// Four jobs on three machines. NEH's order by decreasing total time: jobs 0 and 1 (22 each, the
// smaller number first), 3 (20), 2 (18). Starting from (0):
//   job 1 at 0: (1 0) makespan 31; at 1: (0 1) 32. Best 31, position 0: (1 0).
//   job 3 at 0: (3 1 0) 38; at 1: (1 3 0) 38; at 2: (1 0 3) 39. The tie goes to the first
//     position: (3 1 0). (The second would end in (1 3 0 2), also 43.)
//   job 2 at 0: (2 3 1 0) 47; at 1: (3 2 1 0) 44; at 2: (3 1 2 0) 44; at 3: (3 1 0 2) 43.
// Result (3 1 0 2), makespan 43, after 2 + 3 + 4 = 9 evaluations. With due dates 30, 20, 40, 25
// the four complete schedules are (47, 19), (44, 15), (44, 14) and (43, 10), all offered; the
// partial ones, such as (1 0) with (31, 2), are not.
const std::vector<std::vector<std::int32_t>> hand_times = {
    {5, 9, 8}, {9, 3, 10}, {9, 4, 5}, {4, 8, 8}};
const std::vector<std::int32_t> hand_due_dates = {30, 20, 40, 25};

TEST_F(InsertionMoves, NehOfAnInstanceWorkedByHand) {
  prepare(hand_times, hand_due_dates, 1000);
  EXPECT_EQ(neh_order(), (std::vector<std::int32_t>{0, 1, 3, 2}));
  ScheduleJudge judge = single_objective_judge(SingleObjective::makespan);
  Individual result;
  result.clear();
  ASSERT_TRUE(construct(scratch, neh_order(), judge, archive, result));
  EXPECT_EQ(sequence_of(result, 4), (std::vector<std::int32_t>{3, 1, 0, 2}));
  EXPECT_EQ(result.objectives[0], 43);
  EXPECT_EQ(result.objectives[1], 10);
  EXPECT_EQ(settings.evaluation_count, 9);
  EXPECT_EQ(construction_evaluations(4), 9);
  EXPECT_EQ(settings.local_search_evaluations, 0);
  EXPECT_EQ(archive_points(archive), (std::vector<Point>{{43, 10}}));
}

// Three jobs on two machines, due dates 20, 21 and 5: the earliest-due-date order is 2, 0, 1.
// Starting from (2):
//   job 0 at 0: (0 2) tardiness 1, makespan 6; at 1: (2 0) 0, 7. Best (2 0).
//   job 1 at 0: (1 2 0) 2, 10; at 1: (2 1 0) 0, 9; at 2: (2 0 1) 0, 8. The tie in tardiness goes
//     to the smaller makespan, the last position here: (2 0 1), tardiness 0, makespan 8.
TEST_F(InsertionMoves, DueDateOrderImprovedByInsertionOfAnInstanceWorkedByHand) {
  prepare({{1, 3}, {3, 1}, {2, 2}}, {20, 21, 5}, 1000);
  EXPECT_EQ(due_date_order(), (std::vector<std::int32_t>{2, 0, 1}));
  ScheduleJudge judge = single_objective_judge(SingleObjective::tardiness);
  Individual result;
  result.clear();
  ASSERT_TRUE(construct(scratch, due_date_order(), judge, archive, result));
  EXPECT_EQ(sequence_of(result, 3), (std::vector<std::int32_t>{2, 0, 1}));
  EXPECT_EQ(result.objectives[0], 8);
  EXPECT_EQ(result.objectives[1], 0);
  EXPECT_EQ(settings.evaluation_count, construction_evaluations(3));
}

TEST_F(InsertionMoves, ConstructionStopsWithTheBudgetKeepingTheBestCompleteScheduleIfAny) {
  struct Case {
    int budget;
    bool complete;
    std::vector<std::int32_t> sequence;  // when complete
    std::vector<Point> archive;
  };
  // 9 evaluations make NEH of the hand-worked instance; its last step begins after 5.
  const Case cases[] = {
      {0, false, {}, {}},
      {4, false, {}, {}},
      {5, false, {}, {}},
      {6, true, {2, 3, 1, 0}, {{47, 19}}},
      {7, true, {3, 2, 1, 0}, {{44, 15}}},
      {8, true, {3, 2, 1, 0}, {{44, 14}}},
      {9, true, {3, 1, 0, 2}, {{43, 10}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "budget " << c.budget);
    reset_process_state();
    archive.clear();
    prepare(hand_times, hand_due_dates, c.budget);
    ScheduleJudge judge = single_objective_judge(SingleObjective::makespan);
    Individual result;
    result.clear();
    EXPECT_EQ(construct(scratch, neh_order(), judge, archive, result), c.complete);
    EXPECT_EQ(settings.evaluation_count, c.budget);
    if (c.complete) {
      EXPECT_EQ(sequence_of(result, 4), c.sequence);
    }
    EXPECT_EQ(archive_points(archive), c.archive);
  }
}

// After the local search no job moves to a strictly better position, and the schedule's
// objectives are those of its sequence; every evaluation was the local search's.
TEST_F(InsertionMoves, LocalSearchEndsInALocalOptimumWithTheObjectivesOfItsSequence) {
  for (const JudgeRule rule : {JudgeRule::makespan, JudgeRule::tardiness_then_makespan}) {
    reset_process_state();
    archive.clear();
    prepare_random(12, 5, 1000000, 7);
    ScheduleJudge judge = single_objective_judge(
        rule == JudgeRule::makespan ? SingleObjective::makespan : SingleObjective::tardiness);
    Individual schedule;
    schedule.clear();
    std::vector<std::int32_t> start(12);
    std::iota(start.begin(), start.end(), 0);
    set_sequence(schedule, start);
    evaluate(schedule, 12, 5);
    const Score before = score_of(judge, schedule.objectives);
    EXPECT_TRUE(insertion_local_search(scratch, schedule, judge, archive));
    const std::vector<std::int32_t> found = sequence_of(schedule, 12);
    ASSERT_TRUE(is_permutation_of_jobs(schedule, 12));
    EXPECT_EQ(schedule.objectives, evaluated(found));
    const Score after = score_of(judge, schedule.objectives);
    EXPECT_TRUE(after < before);
    EXPECT_EQ(settings.local_search_evaluations, settings.evaluation_count);
    EXPECT_EQ(settings.evaluation_count % 11, 0) << "11 positions per job tried";
    for (int from = 0; from < 12; ++from) {
      for (int to = 0; to < 12; ++to) {
        std::vector<std::int32_t> moved = found;
        const std::int32_t job = moved[from];
        moved.erase(moved.begin() + from);
        moved.insert(moved.begin() + to, job);
        EXPECT_FALSE(score_of(judge, evaluated(moved)) < after)
            << "job " << job << " from " << from << " to " << to;
      }
    }
  }
}

// Each schedule an insertion step offers is the partial sequence with the job at one position,
// never the skipped one, with the objectives of that sequence: seen through the members the
// archive takes, over many random insertions with and without a skipped position.
TEST_F(InsertionMoves, OfferedSchedulesAreThePartialSequenceWithTheJobAtItsPosition) {
  const int n = 12;
  prepare_random(n, 5, 1000000, 5);
  std::mt19937 generator(17);
  std::uniform_int_distribution<int> skipped(-1, n - 1);
  ScheduleJudge judge = single_objective_judge(SingleObjective::makespan);
  int members_after_the_skip = 0;
  for (int trial = 0; trial < 200; ++trial) {
    archive.clear();
    reset_reference_point();
    std::vector<std::int32_t> jobs(n);
    std::iota(jobs.begin(), jobs.end(), 0);
    std::shuffle(jobs.begin(), jobs.end(), generator);
    const std::int32_t job = jobs.back();
    const std::vector<std::int32_t> partial(jobs.begin(), jobs.end() - 1);
    const int skip = skipped(generator);
    best_insertion(scratch, partial.data(), n - 1, job, skip, true, judge, archive,
                   EvaluationPurpose::local_search);
    for (const ArchiveNode* node = archive.first(); node != nullptr; node = node->next) {
      std::vector<std::int32_t> offered = sequence_of(node->member, n);
      const int position =
          static_cast<int>(std::find(offered.begin(), offered.end(), job) - offered.begin());
      ASSERT_LT(position, n) << "trial " << trial;
      EXPECT_NE(position, skip) << "trial " << trial;
      EXPECT_EQ(node->member.objectives, evaluated(offered)) << "trial " << trial;
      offered.erase(offered.begin() + position);
      EXPECT_EQ(offered, partial) << "trial " << trial << ", job at " << position;
      if (skip >= 0 && position > skip) ++members_after_the_skip;
    }
  }
  EXPECT_GT(members_after_the_skip, 0);
}

TEST_F(InsertionMoves, LocalSearchStopsAtTheBudgetWithExactObjectives) {
  for (const int budget : {1, 10, 11, 12, 57}) {
    SCOPED_TRACE(testing::Message() << "budget " << budget);
    reset_process_state();
    archive.clear();
    prepare_random(12, 5, budget, 11);
    ScheduleJudge judge = single_objective_judge(SingleObjective::makespan);
    Individual schedule;
    schedule.clear();
    std::vector<std::int32_t> start(12);
    std::iota(start.begin(), start.end(), 0);
    set_sequence(schedule, start);
    evaluate(schedule, 12, 5);
    insertion_local_search(scratch, schedule, judge, archive);
    EXPECT_EQ(settings.evaluation_count, budget);
    EXPECT_EQ(schedule.objectives, evaluated(sequence_of(schedule, 12)));
  }
}

// Under a subproblem's scalarized objective the search judges as the neighbour update does:
// scalarize with the archive's scale, zeros replaced, and the reference point as they are.
TEST_F(InsertionMoves, ScalarizedJudgeGivesTheValuesOfTheNeighbourUpdate) {
  prepare_random(15, 4, 1000000, 3);
  Individual schedule;
  schedule.clear();
  std::vector<std::int32_t> start(15);
  std::iota(start.begin(), start.end(), 0);
  set_sequence(schedule, start);
  evaluate(schedule, 15, 4);
  offer_evaluated(schedule, archive, EvaluationPurpose::construction);
  for (const ScalarizingType type :
       {ScalarizingType::boundary_intersection, ScalarizingType::weighted_sum,
        ScalarizingType::weighted_tchebycheff}) {
    Subproblem subproblem;
    subproblem.weight = {0.4, 0.6};
    subproblem.fun_type = type;
    ScheduleJudge judge = scalarized_judge(subproblem, archive);
    Individual searched;
    searched = schedule;
    ASSERT_TRUE(insertion_local_search(scratch, searched, judge, archive));
    EXPECT_EQ(searched.objectives, evaluated(sequence_of(searched, 15)));
    refresh(judge, archive);
    for (const Objectives& f : {schedule.objectives, searched.objectives}) {
      Scale scale = compute_scale(archive);
      EXPECT_EQ(score_of(judge, f).primary, scalarize(f, subproblem.weight, type, scale));
    }
  }
  EXPECT_GT(settings.local_search_evaluations, 0);
  EXPECT_EQ(settings.local_search_evaluations, settings.evaluation_count - 1);
}

TEST_F(InsertionMoves, DestructionRemovesDrawnJobsAndKeepsTheOthersInOrder) {
  prepare_random(10, 3, 1000, 5);
  Individual schedule;
  schedule.clear();
  const std::vector<std::int32_t> start = {4, 9, 0, 7, 2, 5, 1, 8, 3, 6};
  set_sequence(schedule, start);
  for (const int d : {1, 4, 9, 12}) {
    SCOPED_TRACE(testing::Message() << d << " jobs");
    const std::uint32_t before = random_state.rand15_state;
    std::vector<std::int32_t> kept;
    std::vector<std::int32_t> removed;
    destroy(schedule, d, kept, removed);
    const int count = std::min(d, 9);
    EXPECT_EQ(engine_test::steps_between(before, random_state.rand15_state), count);
    EXPECT_EQ(static_cast<int>(removed.size()), count);
    EXPECT_EQ(static_cast<int>(kept.size()), 10 - count);
    // The jobs kept stay in the schedule's order; together with those removed, all jobs.
    std::vector<std::int32_t> in_order;
    for (const std::int32_t job : start) {
      if (std::find(removed.begin(), removed.end(), job) == removed.end()) in_order.push_back(job);
    }
    EXPECT_EQ(kept, in_order);
    std::vector<std::int32_t> all = kept;
    all.insert(all.end(), removed.begin(), removed.end());
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  }
  EXPECT_EQ(reconstruction_evaluations(4, 10), 7 + 8 + 9 + 10);
  EXPECT_EQ(reconstruction_evaluations(12, 10), construction_evaluations(10));
}

TEST(ExpOfNegative, AgreesWithTheLibraryToTheLastBitsAndEndsInZero) {
  for (const double x : {0.0, 1e-9, 0.3, 0.6931471805599453, 1.0, 2.5, 10.0, 100.0, 700.0}) {
    EXPECT_NEAR(exp_of_negative(x), std::exp(-x), 2e-15 * std::exp(-x)) << x;
  }
  EXPECT_EQ(exp_of_negative(0.0), 1.0);
  EXPECT_EQ(exp_of_negative(800.0), 0.0);
}

// The acceptance compares as the judge does: on equal maximum tardiness a larger makespan is
// worse (once it was taken as a tie, and the tardiness runs wandered off at tardiness 0).
TEST(AcceptanceExcess, ComparesTheObjectiveThenTheMakespanOnEqualTardiness) {
  struct Case {
    SingleObjective objective;
    Objectives candidate, current;
    double excess;
  };
  const Case cases[] = {
      {SingleObjective::makespan, {2310, 0}, {2300, 90}, 10.0},
      {SingleObjective::makespan, {2290, 500}, {2300, 90}, -10.0},
      {SingleObjective::tardiness, {2310, 0}, {2300, 0}, 10.0},
      {SingleObjective::tardiness, {2290, 0}, {2300, 0}, -10.0},
      {SingleObjective::tardiness, {2000, 95}, {2300, 90}, 5.0},
      {SingleObjective::tardiness, {2900, 80}, {2300, 90}, -10.0},
      {SingleObjective::tardiness, {2300, 90}, {2300, 90}, 0.0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(acceptance_excess(c.objective, c.candidate, c.current), c.excess)
        << c.candidate[0] << " " << c.candidate[1] << " against " << c.current[0] << " "
        << c.current[1];
  }
}

}  // namespace

}  // namespace karvo
