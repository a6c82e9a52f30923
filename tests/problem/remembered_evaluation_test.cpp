// evaluate_remembered against the reference evaluation, in the way the generation step uses it:
// children made from remembered schedules, some remembered in turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <random>
#include <utility>
#include <vector>

#include "core/file_names.hpp"
#include "core/process_state.hpp"
#include "core/settings.hpp"
#include "problem/flowshop_instance.hpp"
#include "problem/schedule_evaluation.hpp"

namespace karvo {

namespace {

constexpr int slot_count = 24;

class RememberedEvaluation : public ::testing::TestWithParam<MakespanKernel> {
 protected:
  void SetUp() override {
    if (!kernel_supported(GetParam())) GTEST_SKIP() << "kernel not supported here";
    reset_process_state();
    completion_times.kernel = GetParam();
  }
  void TearDown() override { reset_process_state(); }

  void make_instance(int n, int m) {
    instance.job_count = n;
    instance.machine_count = m;
    instance.processing_times.resize(static_cast<std::size_t>(n) * m);
    instance.due_dates.resize(n);
    std::uniform_int_distribution<int> time(0, 99);
    for (auto& p : instance.processing_times) p = time(generator);
    std::uniform_int_distribution<int> due(0, 50 * (n + m));
    for (auto& d : instance.due_dates) d = due(generator);
    std::uniform_int_distribution<int> weight(0, 10);
    instance.weights.resize(n);
    for (auto& w : instance.weights) w = weight(generator);
    publish(instance);
    allocate_completion_times(n, m);
    settings.job_count = n;
  }

  // The reference objectives of the preset's pair, and the reference completion times of every
  // job.
  std::pair<Objectives, std::vector<std::int32_t>> reference(const Individual& schedule, int n,
                                                             int m) {
    const std::int32_t makespan = compute_makespan_reference(schedule.sequence.data(), n, m);
    std::int64_t flowtime = 0;
    std::int64_t worst = 0;
    std::int64_t late = 0;
    std::int64_t weighted = 0;
    for (int i = 0; i < n; ++i) {
      const std::int32_t job = schedule.sequence[i];
      const std::int64_t finish = completion_times.entries[job * m + m - 1];
      const std::int64_t tardiness = std::max<std::int64_t>(0, finish - instance.due_dates[job]);
      flowtime += finish;
      worst = std::max(worst, tardiness);
      late += tardiness;
      weighted += instance.weights[job] * tardiness;
    }
    Objectives objectives{};
    for (int k = 0; k < 2; ++k) {
      switch (settings.preset.objectives[k]) {
        case Objective::makespan:
          objectives[k] = makespan;
          break;
        case Objective::total_flowtime:
          objectives[k] = static_cast<std::int32_t>(flowtime);
          break;
        case Objective::maximum_tardiness:
          objectives[k] = static_cast<std::int32_t>(worst);
          break;
        case Objective::total_tardiness:
          objectives[k] = static_cast<std::int32_t>(late);
          break;
        case Objective::total_weighted_tardiness:
          objectives[k] = static_cast<std::int32_t>(weighted);
          break;
      }
    }
    return {objectives, completion_times.entries};
  }

  // Evaluates `child` from slot `hint` and checks it against the reference: both objectives;
  // and completion_times, which the fast path leaves alone and the fallback to evaluate (the
  // reference kernel, or a machine count the fast kernels do not take) fills as evaluate does.
  void check_child(Individual& child, int hint, int n, int m) {
    const auto [expected, rows] = reference(child, n, m);
    std::fill(completion_times.entries.begin(), completion_times.entries.end(), -1);
    evaluate_remembered(child, hint, n, m);
    ASSERT_EQ(child.objectives[0], expected[0]) << "hint " << hint;
    ASSERT_EQ(child.objectives[1], expected[1]) << "hint " << hint;
    const bool fast =
        GetParam() != MakespanKernel::reference && completion_times.prefix_sums.usable;
    if (!fast) {
      ASSERT_EQ(completion_times.entries, rows);
    } else {
      ASSERT_TRUE(std::all_of(completion_times.entries.begin(), completion_times.entries.end(),
                              [](std::int32_t c) { return c == -1; }));
    }
  }

  // Many children as the generation step makes them: a swap (sometimes of a position with
  // itself), a crossover-like recombination that keeps the parent's first positions, a copy
  // of the parent, or an unrelated schedule; each evaluated from its parent's slot and
  // sometimes remembered in one or more slots, the parent's included.
  void run_generations(int n, int m, int children) {
    auto slots = std::make_unique<Individual[]>(slot_count);
    for (int s = 0; s < slot_count; ++s) {
      std::iota(slots[s].sequence.begin(), slots[s].sequence.begin() + n, 0);
      std::shuffle(slots[s].sequence.begin(), slots[s].sequence.begin() + n, generator);
      check_child(slots[s], -1, n, m);
      remember_last_evaluation(s);
    }
    std::uniform_int_distribution<int> pick_slot(0, slot_count - 1);
    std::uniform_int_distribution<int> pick_position(0, n - 1);
    std::uniform_int_distribution<int> pick_kind(0, 9);
    auto child = std::make_unique<Individual>();
    for (int c = 0; c < children; ++c) {
      const int parent = pick_slot(generator);
      *child = slots[parent];
      const int kind = pick_kind(generator);
      if (kind < 4) {
        std::swap(child->sequence[pick_position(generator)],
                  child->sequence[pick_position(generator)]);
      } else if (kind < 7) {
        const int keep = pick_position(generator);
        std::shuffle(child->sequence.begin() + keep, child->sequence.begin() + n, generator);
      } else if (kind == 9) {
        std::shuffle(child->sequence.begin(), child->sequence.begin() + n, generator);
      }
      check_child(*child, parent, n, m);
      if (HasFailure()) return;
      const int replacements = pick_kind(generator) < 3 ? 1 + pick_kind(generator) % 3 : 0;
      for (int r = 0; r < replacements; ++r) {
        const int to = r == 0 && pick_kind(generator) < 5 ? parent : pick_slot(generator);
        slots[to] = *child;
        remember_last_evaluation(to);
      }
    }
  }

  std::mt19937 generator{7};
  FlowshopInstance instance;
};

TEST_P(RememberedEvaluation, GivesTheReferenceObjectivesForChildrenOfRememberedSchedules) {
  for (const int n : {20, 40, 80, 203}) {
    make_instance(n, legacy_machine_count);
    run_generations(n, legacy_machine_count, 3000);
    if (HasFailure()) return;
  }
}

TEST_P(RememberedEvaluation, HandlesOtherMachineCountsAndVeryShortSequences) {
  // Machine counts padded to a multiple of 4 and not, one and two jobs, and long sequences
  // whose checkpoints lie farther apart.
  for (const auto& [n, m] :
       {std::pair{1, 5}, std::pair{2, 1}, std::pair{3, 20}, std::pair{5, 4}, std::pair{9, 2},
        std::pair{33, 3}, std::pair{33, 12}, std::pair{40, 10}, std::pair{64, 32}, std::pair{30, 7},
        std::pair{70, 60}, std::pair{150, 100}, std::pair{1000, 5}}) {
    SCOPED_TRACE(testing::Message() << n << " jobs, " << m << " machines");
    make_instance(n, m);
    run_generations(n, m, 600);
    if (HasFailure()) return;
  }
}

TEST_P(RememberedEvaluation, GivesTheObjectivesOfEveryPairForChildrenOfRememberedSchedules) {
  // The records of another pair hold the positions' finish times, which a child takes over for
  // the prefix it shares.
  const ObjectivePair pairs[] = {
      {Objective::makespan, Objective::total_flowtime},
      {Objective::total_flowtime, Objective::total_tardiness},
      {Objective::total_weighted_tardiness, Objective::maximum_tardiness},
  };
  for (const ObjectivePair& pair : pairs) {
    for (const auto& [n, m] : {std::pair{20, 20}, std::pair{41, 5}, std::pair{9, 13}}) {
      SCOPED_TRACE(testing::Message()
                   << n << " jobs, " << m << " machines, objectives " << static_cast<int>(pair[0])
                   << " " << static_cast<int>(pair[1]));
      settings.preset.objectives = pair;
      make_instance(n, m);
      run_generations(n, m, 1500);
      if (HasFailure()) return;
    }
  }
}

TEST_P(RememberedEvaluation, IgnoresRecordsOfDataPublishedBefore) {
  // New processing times for the same job count, published without a new allocation: the
  // records of the old data must not be used, though the sequences match.
  const int n = 40;
  make_instance(n, legacy_machine_count);
  auto schedule = std::make_unique<Individual>();
  std::iota(schedule->sequence.begin(), schedule->sequence.begin() + n, 0);
  evaluate_remembered(*schedule, -1, n, legacy_machine_count);
  remember_last_evaluation(0);
  for (auto& p : instance.processing_times) p = (p * 7 + 3) % 100;
  publish(instance);
  auto copy = std::make_unique<Individual>();
  *copy = *schedule;
  std::swap(copy->sequence[30], copy->sequence[31]);
  for (Individual* child : {schedule.get(), copy.get()}) {
    const Objectives expected = reference(*child, n, legacy_machine_count).first;
    evaluate_remembered(*child, 0, n, legacy_machine_count);
    EXPECT_EQ(child->objectives[0], expected[0]);
    EXPECT_EQ(child->objectives[1], expected[1]);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryKernel, RememberedEvaluation,
                         ::testing::Values(MakespanKernel::reference,
                                           MakespanKernel::prefix_max_sse41,
                                           MakespanKernel::prefix_max_avx),
                         [](const auto& info) {
                           switch (info.param) {
                             case MakespanKernel::reference:
                               return "reference";
                             case MakespanKernel::prefix_max_sse41:
                               return "sse41";
                             case MakespanKernel::prefix_max_avx:
                               return "avx";
                           }
                           return "unknown";
                         });

}  // namespace

}  // namespace karvo
