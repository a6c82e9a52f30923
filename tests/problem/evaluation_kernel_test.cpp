// The fast evaluation kernels against the reference loop, on random instances and sequences.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <numeric>
#include <random>
#include <vector>

#include "core/file_names.hpp"
#include "core/process_state.hpp"
#include "core/settings.hpp"
#include "problem/flowshop_instance.hpp"
#include "problem/schedule_evaluation.hpp"

namespace karvo {

namespace {

constexpr MakespanKernel fast_kernels[] = {MakespanKernel::prefix_max_sse41,
                                           MakespanKernel::prefix_max_avx};

const char* name_of(MakespanKernel kernel) {
  switch (kernel) {
    case MakespanKernel::reference:
      return "reference";
    case MakespanKernel::prefix_max_sse41:
      return "prefix_max_sse41";
    case MakespanKernel::prefix_max_avx:
      return "prefix_max_avx";
  }
  return "?";
}

class EvaluationKernel : public ::testing::Test {
 protected:
  void SetUp() override { reset_process_state(); }
  void TearDown() override { reset_process_state(); }

  // A random instance with times in [low, high] and due dates up to the instance's scale,
  // published and with completion times allocated, as the driver does for a run.
  void make_instance(int n, int m, int low, int high) {
    instance.job_count = n;
    instance.machine_count = m;
    instance.processing_times.resize(static_cast<std::size_t>(n) * m);
    instance.due_dates.resize(n);
    std::uniform_int_distribution<int> time(low, high);
    for (auto& p : instance.processing_times) p = time(generator);
    std::uniform_int_distribution<int> due(0, (high + 1) * (n + m));
    for (auto& d : instance.due_dates) d = due(generator);
    publish(instance);
    allocate_completion_times(n, m);
    settings.job_count = n;
  }

  void shuffle_into(Individual& schedule, int n) {
    std::iota(schedule.sequence.begin(), schedule.sequence.begin() + n, 0);
    std::shuffle(schedule.sequence.begin(), schedule.sequence.begin() + n, generator);
  }

  // Completion times of the reference loop for the first `length` jobs of the sequence, with
  // the rows of the other jobs poisoned so that a kernel that writes them is caught.
  struct Result {
    std::int32_t makespan;
    std::int32_t max_tardiness;
    std::vector<std::int32_t> matrix;
  };
  Result reference_result(const Individual& schedule, int length, int m) {
    poison_matrix();
    Result result;
    result.makespan = compute_makespan_reference(schedule.sequence.data(), length, m);
    result.max_tardiness = compute_max_tardiness(schedule.sequence.data(), length, m);
    result.matrix = completion_times.entries;
    return result;
  }
  // Whether the fast kernels run: prefix sums built for m machines from the published times.
  static bool prefix_sums_apply(int m) {
    const PrefixSumTables& tables = completion_times.prefix_sums;
    return tables.usable && tables.machine_count == m &&
           tables.source == problem_data.processing_times.data();
  }
  void poison_matrix() {
    std::fill(completion_times.entries.begin(), completion_times.entries.end(), poison);
  }

  // Every kernel gives the reference objectives and completion times through
  // compute_makespan_with and compute_makespan, and the reference objectives through the fused
  // evaluate, which leaves the matrix alone where the fast kernels run.
  void expect_kernels_agree(const Individual& schedule, int length, int m) {
    const Result expected = reference_result(schedule, length, m);
    for (const MakespanKernel kernel : fast_kernels) {
      if (!kernel_supported(kernel)) continue;
      SCOPED_TRACE(testing::Message() << name_of(kernel) << ", " << length << " of "
                                      << instance.job_count << " jobs, " << m << " machines");
      poison_matrix();
      EXPECT_EQ(compute_makespan_with(kernel, schedule.sequence.data(), length, m),
                expected.makespan);
      EXPECT_EQ(compute_max_tardiness(schedule.sequence.data(), length, m), expected.max_tardiness);
      EXPECT_EQ(completion_times.entries, expected.matrix);

      completion_times.kernel = kernel;
      poison_matrix();
      EXPECT_EQ(compute_makespan(schedule.sequence.data(), length, m), expected.makespan);
      EXPECT_EQ(completion_times.entries, expected.matrix);

      Individual evaluated;
      evaluated = schedule;
      poison_matrix();
      evaluate(evaluated, length, m);
      EXPECT_EQ(evaluated.objectives[0], expected.makespan);
      EXPECT_EQ(evaluated.objectives[1], expected.max_tardiness);
      if (prefix_sums_apply(m)) {
        EXPECT_TRUE(std::all_of(completion_times.entries.begin(), completion_times.entries.end(),
                                [](std::int32_t c) { return c == poison; }));
      } else {
        EXPECT_EQ(completion_times.entries, expected.matrix);
      }
      completion_times.kernel = default_makespan_kernel();
    }
  }

  static constexpr std::int32_t poison = -12345;
  std::mt19937 generator{20240611};
  FlowshopInstance instance;
};

TEST_F(EvaluationKernel, EveryDispatchPathIsTestedWhereTheProcessorHasIt) {
  // The reference kernel always runs; the others are exercised below whenever this holds.
  EXPECT_TRUE(kernel_supported(MakespanKernel::reference));
  for (const MakespanKernel kernel : fast_kernels) {
    if (!kernel_supported(kernel)) {
      std::cout << "note: " << name_of(kernel) << " is not supported here, not tested\n";
    }
  }
  EXPECT_TRUE(kernel_supported(default_makespan_kernel()));
}

TEST_F(EvaluationKernel, AgreesWithTheReferenceOnRandomSequencesOfTwentyMachines) {
  for (const int n : {20, 21, 40, 60, 80, 137, 500, 1000}) {
    make_instance(n, legacy_machine_count, 1, 99);
    ASSERT_TRUE(completion_times.prefix_sums.usable);
    auto schedule = std::make_unique<Individual>();
    const int sequences = n <= 100 ? 300 : 40;
    for (int s = 0; s < sequences; ++s) {
      shuffle_into(*schedule, n);
      expect_kernels_agree(*schedule, n, legacy_machine_count);
      if (HasFailure()) return;
    }
  }
}

TEST_F(EvaluationKernel, AgreesWithTheReferenceForEveryKindOfMachineCount) {
  // Machine counts with every remainder modulo 4 (padded to a multiple of 4), from one machine
  // to the largest the kernels take, with one job, two jobs and long sequences.
  for (const int m : {1, 2, 3, 4, 5, 7, 10, 13, 20, 32, 33, 60, 99, 100}) {
    for (const int n : {1, 2, 37, 400}) {
      make_instance(n, m, 1, 99);
      ASSERT_TRUE(completion_times.prefix_sums.usable) << m << " machines";
      auto schedule = std::make_unique<Individual>();
      const int sequences = n <= 2 ? 4 : n <= 100 ? 40 : 10;
      for (int s = 0; s < sequences; ++s) {
        shuffle_into(*schedule, n);
        expect_kernels_agree(*schedule, n, m);
        if (HasFailure()) return;
      }
    }
  }
  for (const int m : {1, 5, 100}) {
    make_instance(1000, m, 0, 99);
    auto schedule = std::make_unique<Individual>();
    for (int s = 0; s < 5; ++s) {
      shuffle_into(*schedule, 1000);
      expect_kernels_agree(*schedule, 1000, m);
      if (HasFailure()) return;
    }
  }
}

TEST_F(EvaluationKernel, CheckpointsHoldTheCompletionTimesInLaneOrder) {
  // A pass with checkpoints after every 3rd job: each holds the reference completion times of
  // its job at lane_position, the padding the completion time on the last machine, and the
  // maximum tardiness so far.
  const int interval = 3;
  for (const int m : {1, 3, 5, 10, 20, 61, 100}) {
    const int n = 31;
    make_instance(n, m, 0, 99);
    auto schedule = std::make_unique<Individual>();
    shuffle_into(*schedule, n);
    const Result expected = reference_result(*schedule, n, m);
    const int lanes = lane_count(m);
    ASSERT_EQ(lanes % 4, 0);
    ASSERT_GE(lanes, m);
    ASSERT_LT(lanes, m + 4);
    for (const MakespanKernel kernel : fast_kernels) {
      if (!kernel_supported(kernel)) continue;
      SCOPED_TRACE(testing::Message() << name_of(kernel) << ", " << m << " machines");
      std::vector<std::int32_t> checkpoints(static_cast<std::size_t>(n / interval) * (lanes + 1),
                                            poison);
      PrefixMaxPass pass;
      pass.sequence = schedule->sequence.data();
      pass.count = n;
      pass.due_dates = problem_data.due_dates.data();
      pass.checkpoints = checkpoints.data();
      pass.interval = interval;
      EXPECT_EQ(run_prefix_max_kernel(kernel, pass, m, completion_times.prefix_sums, nullptr),
                expected.makespan);
      EXPECT_EQ(pass.max_tardiness, expected.max_tardiness);
      std::int32_t worst = 0;
      for (int i = 0; i < n; ++i) {
        const int job = schedule->sequence[i];
        const std::int32_t* row = expected.matrix.data() + static_cast<std::size_t>(job) * m;
        worst = std::max(worst, row[m - 1] - instance.due_dates[job]);
        if ((i + 1) % interval != 0) continue;
        const std::int32_t* checkpoint =
            checkpoints.data() + static_cast<std::size_t>((i + 1) / interval - 1) * (lanes + 1);
        for (int k = 0; k < lanes; ++k) {
          EXPECT_EQ(checkpoint[lane_position(k, m)], row[std::min(k, m - 1)])
              << "position " << i << ", machine " << k;
        }
        EXPECT_EQ(checkpoint[lanes], worst) << "position " << i;
      }
    }
  }
}

TEST_F(EvaluationKernel, AgreesWithTheReferenceOnShortSequencesAndZeroTimes) {
  // Sequences of fewer jobs than the instance holds, down to one job; times that are often 0,
  // so that many maxima are ties and many jobs are never late or late by exactly 0.
  for (const int m : {2, 5, legacy_machine_count, 63}) {
    make_instance(50, m, 0, 3);
    auto schedule = std::make_unique<Individual>();
    for (int s = 0; s < 150; ++s) {
      shuffle_into(*schedule, 50);
      const int length = 1 + s % 50;
      expect_kernels_agree(*schedule, length, m);
      if (HasFailure()) return;
    }
  }
}

TEST_F(EvaluationKernel, AgreesWithTheReferenceOnTheLargestSoundTimes) {
  // Times and due dates near the instance bound (a sum of at most 2^30 - 1), so that
  // completion times and their differences use most of the 32 bits.
  struct Case {
    int m;
    int low;
    int high;
  };
  const int n = 40;
  for (const Case& c : {Case{5, 4000000, 5200000}, Case{legacy_machine_count, 1000000, 1300000},
                        Case{100, 200000, 260000}}) {
    make_instance(n, c.m, c.low, c.high);
    for (auto& d : instance.due_dates) d = 500000000 + d;
    publish(instance);
    ASSERT_TRUE(completion_times.prefix_sums.usable) << c.m << " machines";
    auto schedule = std::make_unique<Individual>();
    for (int s = 0; s < 100; ++s) {
      shuffle_into(*schedule, n);
      expect_kernels_agree(*schedule, n, c.m);
      if (HasFailure()) return;
    }
  }
}

TEST_F(EvaluationKernel, FallsBackToTheReferenceWhereThePrefixMaximumIsNotExact) {
  // Negative times, and machine counts beyond those the kernels take: the prefix sums are
  // marked unusable and every kernel computes what the reference computes.
  struct Case {
    int m;
    int low;
    const char* why;
  };
  for (const Case& c :
       {Case{20, -5, "negative times"}, Case{3, -5, "negative times, 3 machines"},
        Case{100, -5, "negative times, 100 machines"}, Case{101, 1, "101 machines"}}) {
    SCOPED_TRACE(c.why);
    make_instance(30, c.m, c.low, 20);
    EXPECT_FALSE(completion_times.prefix_sums.usable);
    auto schedule = std::make_unique<Individual>();
    for (int s = 0; s < 50; ++s) {
      shuffle_into(*schedule, 30);
      expect_kernels_agree(*schedule, 30, c.m);
    }
  }
}

TEST_F(EvaluationKernel, PrefixSumsOfOtherDataAreNotUsed) {
  // Problem data pointed at another array without publishing it: the kernels must not read the
  // prefix sums of the old instance.
  make_instance(30, legacy_machine_count, 1, 99);
  std::vector<std::int32_t> other(instance.processing_times.size());
  std::uniform_int_distribution<int> time(1, 99);
  for (auto& p : other) p = time(generator);
  problem_data.processing_times = other;
  auto schedule = std::make_unique<Individual>();
  for (int s = 0; s < 50; ++s) {
    shuffle_into(*schedule, 30);
    expect_kernels_agree(*schedule, 30, legacy_machine_count);
  }
}

TEST_F(EvaluationKernel, EvaluateGivesTheObjectivesOfThePairWithEveryKernel) {
  // Another pair takes each position's finish time from one pass of the kernel (or the
  // reference loop) and folds them: every kernel gives the values of the plain sums.
  const ObjectivePair pairs[] = {
      {Objective::makespan, Objective::total_flowtime},
      {Objective::total_tardiness, Objective::total_weighted_tardiness},
      {Objective::maximum_tardiness, Objective::total_flowtime},
  };
  for (const int m : {1, 5, 13, 14, 20, 60, 100}) {
    for (const int n : {2, 7, 31}) {
      make_instance(n, m, 0, 99);
      instance.weights.resize(n);
      std::uniform_int_distribution<int> weight(0, 10);
      for (auto& w : instance.weights) w = weight(generator);
      publish(instance);
      auto schedule = std::make_unique<Individual>();
      shuffle_into(*schedule, n);
      const Result expected = reference_result(*schedule, n, m);
      std::int64_t flowtime = 0;
      std::int64_t late = 0;
      std::int64_t weighted = 0;
      for (int i = 0; i < n; ++i) {
        const std::int32_t job = schedule->sequence[i];
        const std::int64_t finish = expected.matrix[job * m + m - 1];
        const std::int64_t tardiness = std::max<std::int64_t>(0, finish - instance.due_dates[job]);
        flowtime += finish;
        late += tardiness;
        weighted += instance.weights[job] * tardiness;
      }
      const auto value = [&](Objective objective) -> std::int64_t {
        switch (objective) {
          case Objective::makespan:
            return expected.makespan;
          case Objective::total_flowtime:
            return flowtime;
          case Objective::maximum_tardiness:
            return expected.max_tardiness;
          case Objective::total_tardiness:
            return late;
          case Objective::total_weighted_tardiness:
            return weighted;
        }
        return -1;
      };
      for (const ObjectivePair& pair : pairs) {
        settings.preset.objectives = pair;
        for (const MakespanKernel kernel :
             {MakespanKernel::reference, fast_kernels[0], fast_kernels[1]}) {
          if (!kernel_supported(kernel)) continue;
          completion_times.kernel = kernel;
          Individual evaluated;
          evaluated = *schedule;
          evaluate(evaluated, n, m);
          EXPECT_EQ(evaluated.objectives[0], value(pair[0]))
              << name_of(kernel) << ", " << n << " jobs, " << m << " machines";
          EXPECT_EQ(evaluated.objectives[1], value(pair[1]))
              << name_of(kernel) << ", " << n << " jobs, " << m << " machines";
        }
      }
      settings.preset.objectives = default_objectives;
    }
  }
}

TEST_F(EvaluationKernel, FusedEvaluateFillsOnlyTheObjectiveCount) {
  // Three objectives: the third is 0 as compute_objective gives it, and the fourth slot,
  // beyond the count, is left alone.
  make_instance(25, legacy_machine_count, 1, 99);
  settings.preset.objective_count = 3;
  auto schedule = std::make_unique<Individual>();
  shuffle_into(*schedule, 25);
  schedule->objectives = {-1, -1, -1, -7};
  const Result expected = reference_result(*schedule, 25, legacy_machine_count);
  for (const MakespanKernel kernel : fast_kernels) {
    if (!kernel_supported(kernel)) continue;
    completion_times.kernel = kernel;
    Individual evaluated;
    evaluated = *schedule;
    evaluated.objectives[3] = -7;
    evaluate(evaluated, 25, legacy_machine_count);
    const Objectives want = {expected.makespan, expected.max_tardiness, 0, -7};
    EXPECT_EQ(evaluated.objectives, want) << name_of(kernel);
  }
}

}  // namespace

}  // namespace karvo
