// The greedy constructions on instances worked by hand, the budget rule of the insertion moves,
// the insertion local search and the destruction move; the judges, gaps, Pareto reconstruction
// and Pareto local search of the multi-objective kinds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>
#include <random>
#include <vector>

#include "archive/nondominated_archive.hpp"
#include "core/legacy_plans.hpp"
#include "core/process_state.hpp"
#include "core/settings.hpp"
#include "engine/epsilon_greedy.hpp"
#include "engine/evaluation_road.hpp"
#include "engine/front_gaps.hpp"
#include "engine/greedy_insertion.hpp"
#include "engine/insertion_local_search.hpp"
#include "engine/iterated_greedy.hpp"
#include "engine/lr_heuristic.hpp"
#include "engine/pareto_greedy.hpp"
#include "engine/pareto_local_search.hpp"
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

  // The Pareto local search of an archive of `sequence` alone; returns the members explored.
  int pareto_search_from(const std::vector<std::int32_t>& sequence, bool exchange) {
    Individual start;
    start.clear();
    set_sequence(start, sequence);
    start.objectives = evaluated(sequence);
    update_archive(start, archive);
    ParetoMoves moves;
    moves.exchange = exchange;
    return pareto_local_search(archive, moves, scratch);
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
  ScheduleJudge judge = single_objective_judge(Objective::makespan);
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
  ScheduleJudge judge = single_objective_judge(Objective::maximum_tardiness);
  Individual result;
  result.clear();
  ASSERT_TRUE(construct(scratch, due_date_order(), judge, archive, result));
  EXPECT_EQ(sequence_of(result, 3), (std::vector<std::int32_t>{2, 0, 1}));
  EXPECT_EQ(result.objectives[0], 8);
  EXPECT_EQ(result.objectives[1], 0);
  EXPECT_EQ(settings.evaluation_count, construction_evaluations(3));
}

// LR(1) on three jobs of two machines, times (3 2), (1 4), (2 2): machine 2 weighs 2 / 2 = 1 at
// both steps.
//   k = 0: job 0 row (3 5), idle 3, artificial job (1.5 3) ends 8: index 1 * 3 + (5 + 8) = 16;
//          job 1 row (1 5), idle 1, artificial (2.5 2) ends 7: 1 + 12 = 13;
//          job 2 row (2 4), idle 2, artificial (2 3) ends 7: 2 + 11 = 13. The tie goes to the
//          smaller idle time: job 1.
//   k = 1: job 0 row (4 7), idle 0, artificial (2 2) ends 9: 0 * 0 + 16 = 16; job 2 row (3 7),
//          idle 0, artificial (3 2) ends 9: 16. The tie goes to the lower job number: job 0.
//   k = 2: job 2 completes the schedule (1 0 2): completion times 5, 7, 9, flowtime 21.
// 3 + 2 + 1 evaluations, the last one offered.
TEST_F(InsertionMoves, LiuAndReevesOfAnInstanceWorkedByHand) {
  prepare({{3, 2}, {1, 4}, {2, 2}}, {0, 0, 0}, 1000);
  settings.preset.objectives = {Objective::makespan, Objective::total_flowtime};
  reset_reference_point();
  Individual result;
  result.clear();
  ASSERT_TRUE(lr_construction(archive, result));
  EXPECT_EQ(sequence_of(result, 3), (std::vector<std::int32_t>{1, 0, 2}));
  EXPECT_EQ(result.objectives[0], 9);
  EXPECT_EQ(result.objectives[1], 21);
  EXPECT_EQ(settings.evaluation_count, 6);
  EXPECT_EQ(lr_evaluations(3), 6);
  EXPECT_EQ(construction_evaluations(Objective::total_flowtime, 3), 6);
  EXPECT_EQ(archive_points(archive), (std::vector<Point>{{9, 21}}));
  // A budget that ends before the last step gives no schedule and offers nothing.
  reset_process_state();
  archive.clear();
  prepare({{3, 2}, {1, 4}, {2, 2}}, {0, 0, 0}, 5);
  settings.preset.objectives = {Objective::makespan, Objective::total_flowtime};
  EXPECT_FALSE(lr_construction(archive, result));
  EXPECT_EQ(settings.evaluation_count, 5);
  EXPECT_TRUE(archive_points(archive).empty());
}

TEST_F(InsertionMoves, WeightedDueDateOrderTakesTheRatiosAndPutsWeightlessJobsLast) {
  // d / w: 10, 5, 15, 5 (a tie, by job number), and a job of weight 0, last.
  prepare({{1}, {1}, {1}, {1}, {1}}, {10, 20, 30, 15, 1}, 1000);
  instance.weights = {1, 4, 2, 3, 0};
  publish(instance);
  EXPECT_EQ(weighted_due_date_order(), (std::vector<std::int32_t>{1, 3, 0, 2, 4}));
}

// Every insertion construction (LR builds the flowtime's, above) against a plain one that inserts
// each job of the order at the position of the smallest value evaluated from scratch, the ties by
// the other objective of the pair (not for the makespan), then the first position.
TEST_F(InsertionMoves, InsertionConstructionsOfEveryObjectiveAreThoseOfThePlainRule) {
  const ObjectivePair pairs[] = {
      {Objective::total_tardiness, Objective::makespan},
      {Objective::total_weighted_tardiness, Objective::total_flowtime},
      {Objective::maximum_tardiness, Objective::total_tardiness},
      {Objective::makespan, Objective::total_weighted_tardiness},
  };
  for (const ObjectivePair& pair : pairs) {
    for (const int k : {0, 1}) {
      reset_process_state();
      archive.clear();
      prepare_random(13, 4, 1000000, 11 + static_cast<unsigned>(pair[0]));
      instance.weights.resize(13);
      for (std::size_t j = 0; j < 13; ++j) instance.weights[j] = static_cast<std::int32_t>(j % 7);
      publish(instance);
      settings.preset.objectives = pair;
      reset_reference_point();
      const Objective objective = pair[k];
      if (objective == Objective::total_flowtime) continue;
      const std::vector<std::int32_t> order = objective == Objective::makespan ? neh_order()
                                              : objective == Objective::total_weighted_tardiness
                                                  ? weighted_due_date_order()
                                                  : due_date_order();
      std::vector<std::int32_t> plain(order.begin(), order.begin() + 1);
      for (std::size_t next = 1; next < order.size(); ++next) {
        std::vector<std::int32_t> best;
        std::pair<std::int32_t, std::int32_t> best_key;
        for (std::size_t p = 0; p <= plain.size(); ++p) {
          std::vector<std::int32_t> tried = plain;
          tried.insert(tried.begin() + static_cast<std::ptrdiff_t>(p), order[next]);
          // The objectives of the jobs the partial sequence holds.
          settings.job_count = static_cast<int>(tried.size());
          const Objectives f = evaluated(tried);
          settings.job_count = 13;
          const std::pair<std::int32_t, std::int32_t> key{
              f[k], objective == Objective::makespan ? 0 : f[1 - k]};
          if (best.empty() || key < best_key) {
            best = tried;
            best_key = key;
          }
        }
        plain = best;
      }
      Individual result;
      result.clear();
      ScheduleJudge judge = single_objective_judge(objective);
      ASSERT_TRUE(construct_objective(k, scratch, judge, archive, result));
      EXPECT_EQ(sequence_of(result, 13), plain)
          << variant_info(all_objectives, objective).word << " of pair "
          << variant_info(all_objectives, pair[0]).word << ", "
          << variant_info(all_objectives, pair[1]).word;
      EXPECT_EQ(result.objectives, evaluated(plain));
    }
  }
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
    ScheduleJudge judge = single_objective_judge(Objective::makespan);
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
  for (const Objective objective : {Objective::makespan, Objective::maximum_tardiness}) {
    reset_process_state();
    archive.clear();
    prepare_random(12, 5, 1000000, 7);
    ScheduleJudge judge = single_objective_judge(objective);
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
  ScheduleJudge judge = single_objective_judge(Objective::makespan);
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
    ScheduleJudge judge = single_objective_judge(Objective::makespan);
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

// A bounded search against the rule written out by brute force: the jobs of the start schedule
// from position `first` on, cyclically, each tried at every other position of the schedule as it
// stands and moved to the first best when strictly better, until most_tries jobs were tried or n
// in a row did not move.
TEST_F(InsertionMoves, BoundedLocalSearchTriesTheJobsFromItsFirstPositionAndNoMore) {
  const int n = 12;
  struct Case {
    int first;
    long long most_tries;
  };
  for (const Case c : {Case{0, 1}, Case{5, 1}, Case{11, 3}, Case{7, 12}, Case{3, 1000}}) {
    SCOPED_TRACE(testing::Message() << "first " << c.first << ", most tries " << c.most_tries);
    reset_process_state();
    archive.clear();
    prepare_random(n, 5, 1000000, 23);
    ScheduleJudge judge = single_objective_judge(Objective::makespan);
    std::vector<std::int32_t> start(n);
    std::iota(start.begin(), start.end(), 0);
    std::shuffle(start.begin(), start.end(), std::mt19937(29));

    std::vector<std::int32_t> expected = start;
    long long tried = 0;
    for (int next = c.first, unmoved = 0; unmoved < n && tried < c.most_tries;
         next = (next + 1) % n, ++tried) {
      const std::int32_t job = start[next];
      const int from =
          static_cast<int>(std::find(expected.begin(), expected.end(), job) - expected.begin());
      std::vector<std::int32_t> best;
      Score best_score{};
      for (int to = 0; to < n; ++to) {
        if (to == from) continue;
        std::vector<std::int32_t> moved = expected;
        moved.erase(moved.begin() + from);
        moved.insert(moved.begin() + to, job);
        const Score score = score_of(judge, evaluated(moved));
        if (best.empty() || score < best_score) {
          best = moved;
          best_score = score;
        }
      }
      if (best_score < score_of(judge, evaluated(expected))) {
        expected = best;
        unmoved = 0;
      } else {
        ++unmoved;
      }
    }

    Individual schedule;
    schedule.clear();
    set_sequence(schedule, start);
    evaluate(schedule, n, 5);
    insertion_local_search(scratch, schedule, judge, archive, {c.first, c.most_tries});
    EXPECT_EQ(sequence_of(schedule, n), expected);
    EXPECT_EQ(schedule.objectives, evaluated(expected));
    EXPECT_EQ(settings.evaluation_count, tried * (n - 1));
  }
}

TEST(AdaptiveSearchEffort, ProbabilityFallsWithTheSquareOfTheJobsAndEachSearchWithTheBudget) {
  EXPECT_EQ(adaptive_search_probability(20), 0.01);
  EXPECT_EQ(adaptive_search_probability(2), 1.0);
  EXPECT_EQ(adaptive_search_probability(100), 0.0004);
  EXPECT_EQ(adaptive_search_probability(500), 0.000016);
  // E / (M (n - 1)) jobs, rounded down, at least one.
  EXPECT_EQ(adaptive_search_tries(1000000, 100, 20), 526);
  EXPECT_EQ(adaptive_search_tries(1000000, 100, 101), 100);
  EXPECT_EQ(adaptive_search_tries(100000, 100, 500), 2);
  EXPECT_EQ(adaptive_search_tries(1000, 100, 500), 1);
  EXPECT_EQ(adaptive_search_tries(2000000000, 1, 2), 2000000000);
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
    Objective objective;
    Objectives candidate, current;
    double excess;
  };
  const Case cases[] = {
      {Objective::makespan, {2310, 0}, {2300, 90}, 10.0},
      {Objective::makespan, {2290, 500}, {2300, 90}, -10.0},
      {Objective::maximum_tardiness, {2310, 0}, {2300, 0}, 10.0},
      {Objective::maximum_tardiness, {2290, 0}, {2300, 0}, -10.0},
      {Objective::maximum_tardiness, {2000, 95}, {2300, 90}, 5.0},
      {Objective::maximum_tardiness, {2900, 80}, {2300, 90}, -10.0},
      {Objective::maximum_tardiness, {2300, 90}, {2300, 90}, 0.0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(acceptance_excess(c.objective, c.candidate, c.current), c.excess)
        << c.candidate[0] << " " << c.candidate[1] << " against " << c.current[0] << " "
        << c.current[1];
  }
}

// The bounded judge of the epsilon-constraint problem, its two ends, and the excess its
// acceptance takes: a before b exactly when the key (max(0, f0 - c), f1, f0) is smaller.
TEST(BoundedJudge, OrdersByTheExcessOverTheBoundThenObjectiveOneThenObjectiveZero) {
  struct Case {
    double bound;
    Objectives a, b;
    bool a_first;
    double excess;  // of a over b
  };
  const Case cases[] = {
      {2300.0, {2290, 50}, {2300, 60}, true, -10.0},  // both within: objective 1 decides
      {2300.0, {2310, 10}, {2300, 60}, false, 10.0},  // a beyond the bound by 10
      {2300.0, {2320, 10}, {2310, 60}, false, 10.0},  // both beyond: the excess decides
      {2300.0, {2250, 60}, {2290, 60}, true, -40.0},  // equal within: objective 0 decides
      {2300.0, {2300, 60}, {2300, 60}, false, 0.0},
      {bound_below_all, {2299, 90}, {2300, 10}, true, -1.0},  // the end of objective 0
      {bound_below_all, {2300, 9}, {2300, 10}, true, -1.0},   // its ties by objective 1
      {bound_above_all, {2900, 9}, {2300, 10}, true, -1.0},   // the end of objective 1
      {bound_above_all, {2299, 10}, {2300, 10}, true, -1.0},  // its ties by objective 0
  };
  for (const Case& c : cases) {
    const ScheduleJudge judge = bounded_judge(c.bound);
    const Score a = score_of(judge, c.a);
    const Score b = score_of(judge, c.b);
    EXPECT_EQ(a < b, c.a_first) << c.bound << ": " << c.a[0] << " " << c.a[1];
    EXPECT_EQ(score_excess(a, b), c.excess) << c.bound << ": " << c.a[0] << " " << c.a[1];
  }
}

// Archive members with the given objectives, for the tests of the front's gaps.
void fill_archive(NondominatedArchive& archive, const std::vector<Objectives>& points) {
  Individual member;
  member.clear();
  for (const Objectives& f : points) {
    member.objectives = f;
    update_archive(member, archive);
  }
}

// 0.3 E is kept for the Pareto local search where it holds 20 insertion passes, n (n - 1) each:
// at E = 1000000, 122 jobs (20 x 122 x 121 = 295240) but not 123 (300120); on 500 jobs, from
// E = 20 x 500 x 499 / 0.3 = 16633333.3 on.
TEST(EpsilonGreedyShares, TheParetoLocalSearchKeepsItsShareOnlyWhereItHoldsTwentyPasses) {
  struct Case {
    double budget;
    int jobs;
    double share;
  };
  const Case cases[] = {{1000000, 20, 0.3},     {1000000, 122, 0.3},  {1000000, 123, 0.0},
                        {1000000, 500, 0.0},    {100000, 20, 0.3},    {25000, 20, 0.0},
                        {2000000000, 500, 0.3}, {16633334, 500, 0.3}, {16633333, 500, 0.0}};
  for (const Case& c : cases) {
    EXPECT_EQ(pareto_search_share(c.budget, c.jobs), c.share) << c.budget << " " << c.jobs;
  }
}

TEST_F(InsertionMoves, TheLargestGapCountsLessForEachBoundTriedInIt) {
  prepare(hand_times, hand_due_dates, 0);
  // Ranges 50 and 100: the gaps' areas are 0.2 * 0.5 = 0.1 and 0.8 * 0.5 = 0.4; the gap of 1 in
  // objective 0 leaves no room for a point between its ends.
  fill_archive(archive, {{0, 100}, {10, 50}, {11, 49}, {50, 0}});
  const std::vector<double> none;
  std::optional<FrontGap> gap = largest_gap(archive, none);
  ASSERT_TRUE(gap.has_value());
  EXPECT_EQ(gap->low, (Objectives{11, 49}));
  EXPECT_EQ(gap->high, (Objectives{50, 0}));
  EXPECT_DOUBLE_EQ(gap->size, 0.78 * 0.49);
  // Three bounds tried in it: 0.3822 / 4 < 0.1, the other gap's.
  const std::vector<double> tried = {30.0, 11.0, 49.0, 50.0};
  gap = largest_gap(archive, tried);
  ASSERT_TRUE(gap.has_value());
  EXPECT_EQ(gap->low, (Objectives{0, 100}));
  NondominatedArchive single;
  fill_archive(single, {{5, 5}});
  EXPECT_FALSE(largest_gap(single, none).has_value());
  fill_archive(single, {{6, 4}});
  EXPECT_FALSE(largest_gap(single, none).has_value()) << "a gap of 1 takes no point";
}

TEST_F(InsertionMoves, TheBestMemberIsTheFirstOfTheSmallestScore) {
  prepare(hand_times, hand_due_dates, 0);
  fill_archive(archive, {{0, 100}, {10, 50}, {50, 0}});
  const auto best_for = [&](double bound) {
    return best_member(archive, bounded_judge(bound))->objectives;
  };
  EXPECT_EQ(best_for(bound_below_all), (Objectives{0, 100}));
  EXPECT_EQ(best_for(30.0), (Objectives{10, 50}));
  EXPECT_EQ(best_for(9.0), (Objectives{0, 100}));
  EXPECT_EQ(best_for(bound_above_all), (Objectives{50, 0}));
  EXPECT_EQ(best_member(NondominatedArchive{}, bounded_judge(0.0)), nullptr);
}

// The non-dominated objective vectors of `points`, sorted.
std::vector<Objectives> nondominated_of(std::vector<Objectives> points) {
  std::sort(points.begin(), points.end());
  std::vector<Objectives> front;
  for (const Objectives& f : points) {
    if (!front.empty() && front.back()[1] <= f[1]) continue;
    front.push_back(f);
  }
  return front;
}

// Against sequences evaluated from scratch: after each removed job, every kept sequence inserted
// at every position, the non-dominated ones kept.
TEST_F(InsertionMoves, TheParetoReconstructionKeepsTheNonDominatedSequencesOfEachStep) {
  for (const unsigned seed : {3u, 17u, 29u}) {
    prepare_random(9, 4, 1000000, seed);
    const std::vector<std::int32_t> start = {4, 0, 7, 2, 5, 8};
    const std::vector<std::int32_t> removed = {6, 1, 3};
    std::vector<std::vector<std::int32_t>> kept = {start};
    for (const std::int32_t job : removed) {
      std::vector<std::pair<Objectives, std::vector<std::int32_t>>> made;
      for (const std::vector<std::int32_t>& partial : kept) {
        for (std::size_t p = 0; p <= partial.size(); ++p) {
          std::vector<std::int32_t> sequence = partial;
          sequence.insert(sequence.begin() + static_cast<std::ptrdiff_t>(p), job);
          Individual x;
          x.clear();
          set_sequence(x, sequence);
          evaluate(x, static_cast<int>(sequence.size()), settings.machine_count);
          made.push_back({x.objectives, sequence});
        }
      }
      std::vector<Objectives> front;
      for (const auto& entry : made) front.push_back(entry.first);
      front = nondominated_of(front);
      kept.clear();
      for (const Objectives& f : front) {
        for (const auto& entry : made) {
          if (entry.first == f) {
            kept.push_back(entry.second);
            break;
          }
        }
      }
    }
    std::vector<PartialSchedule> partials(1);
    partials[0].jobs = start;
    std::vector<PartialSchedule> complete;
    pareto_reconstruct(partials, removed, 1000, scratch, archive, nullptr, complete);
    std::vector<Objectives> got;
    for (const PartialSchedule& schedule : complete) {
      got.push_back(schedule.objectives);
      EXPECT_EQ(schedule.objectives, evaluated(schedule.jobs));
    }
    std::vector<Objectives> expected;
    for (const std::vector<std::int32_t>& sequence : kept) expected.push_back(evaluated(sequence));
    std::sort(got.begin(), got.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(got, expected) << "seed " << seed;
    // Every complete sequence was offered: the archive holds their front at least.
    for (const Objectives& f : expected) {
      bool covered = false;
      for (const ArchiveNode* node = archive.first(); node != nullptr; node = node->next) {
        covered =
            covered || (node->member.objectives[0] <= f[0] && node->member.objectives[1] <= f[1]);
      }
      EXPECT_TRUE(covered);
    }
    archive.clear();
  }
}

// Whether some member of `archive` weakly dominates the schedule `sequence`, evaluated anew.
bool covered_by(const NondominatedArchive& archive, const std::vector<std::int32_t>& sequence) {
  Individual x;
  x.clear();
  set_sequence(x, sequence);
  evaluate(x, settings.job_count, settings.machine_count);
  for (const ArchiveNode* node = archive.first(); node != nullptr; node = node->next) {
    if (weakly_dominates(node->member, x)) return true;
  }
  return false;
}

TEST_F(InsertionMoves, TheParetoLocalSearchEndsAtALocalOptimumOfItsMoves) {
  for (const bool exchange : {false, true}) {
    prepare_random(8, 3, 10000000, exchange ? 5u : 11u);
    const int explored = pareto_search_from({7, 6, 5, 4, 3, 2, 1, 0}, exchange);
    EXPECT_GE(explored, archive.count);
    EXPECT_LT(settings.evaluation_count, settings.preset.evaluation_budget);
    for (const ArchiveNode* node = archive.first(); node != nullptr; node = node->next) {
      EXPECT_TRUE(node->explored);
      const std::vector<std::int32_t> member = sequence_of(node->member, 8);
      for (int from = 0; from < 8; ++from) {
        for (int to = 0; to < 8; ++to) {
          std::vector<std::int32_t> moved = member;
          const std::int32_t job = moved[from];
          moved.erase(moved.begin() + from);
          moved.insert(moved.begin() + to, job);
          EXPECT_TRUE(covered_by(archive, moved));
          if (!exchange) continue;
          moved = member;
          std::swap(moved[from], moved[to]);
          EXPECT_TRUE(covered_by(archive, moved));
        }
      }
    }
    archive.clear();
  }
}

// Each member explored costs its n (n - 1) insertion neighbours, one evaluation each, and with
// exchanges its n (n - 1) / 2 exchanged schedules; a budget that ends within a member stops there.
TEST_F(InsertionMoves, TheParetoLocalSearchCountsEveryNeighbourOnce) {
  for (const bool exchange : {false, true}) {
    const int per_member = 8 * 7 + (exchange ? 8 * 7 / 2 : 0);
    prepare_random(8, 3, per_member + 5, 13u);
    settings.evaluation_count = 0;
    settings.local_search_evaluations = 0;
    const int explored = pareto_search_from({0, 1, 2, 3, 4, 5, 6, 7}, exchange);
    EXPECT_EQ(settings.evaluation_count, per_member + 5);
    EXPECT_EQ(settings.local_search_evaluations, per_member + 5);
    EXPECT_EQ(explored, 2) << "the first member, then 5 evaluations of the next";
    archive.clear();
  }
}

// With another pair, the judge of an objective is its place in the pair; the makespan is judged
// alone, any other objective with the other breaking its ties.
TEST(AcceptanceExcess, ComparesAnObjectiveOfAnotherPairThenTheOtherOneButForTheMakespan) {
  reset_process_state();
  settings.preset.objectives = {Objective::total_flowtime, Objective::makespan};
  struct Case {
    Objective objective;
    Objectives candidate, current;
    double excess;
  };
  const Case cases[] = {
      {Objective::total_flowtime, {9000, 120}, {9010, 90}, -10.0},
      {Objective::total_flowtime, {9000, 120}, {9000, 90}, 30.0},
      {Objective::makespan, {9500, 90}, {9000, 90}, 0.0},
      {Objective::makespan, {9000, 95}, {9000, 90}, 5.0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(acceptance_excess(c.objective, c.candidate, c.current), c.excess)
        << c.candidate[0] << " " << c.candidate[1] << " against " << c.current[0] << " "
        << c.current[1];
  }
  reset_process_state();
}

}  // namespace

}  // namespace karvo
