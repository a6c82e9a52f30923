#include "engine/timed_phases.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <limits>
#include <utility>
#include <vector>

#include "core/process_state.hpp"
#include "core/settings.hpp"
#include "core/timed_counts.hpp"

namespace karvo {

namespace {

constexpr int open_end = std::numeric_limits<int>::max();

class TimedPhases : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_process_state();
    settings.preset.evaluation_budget = 1000;
    settings.evaluation_count = 100;
  }
  void TearDown() override { reset_process_state(); }
};

// A counted run's phase is its evaluations from now, within the budget, and keeps nothing.
TEST_F(TimedPhases, ACountedRunsPhaseIsItsShareOfTheBudget) {
  for (const auto& [evaluations, end] : {std::pair{50LL, 150}, std::pair{5000LL, 1000}}) {
    end_share_phase(begin_share_phase({evaluations, 0.5, 10}));
    EXPECT_EQ(settings.phase_end, end);
  }
  EXPECT_TRUE(timed_counts.counts.empty());
}

// A recounted run takes each decision at the count the timed run kept, in the order kept, the
// phases within its budget; one the timed run never took is open, as its time ended first.
TEST_F(TimedPhases, ARecountedRunTakesEachDecisionAtTheCountKept) {
  timed_counts.pace = Pace::recounted;
  timed_counts.counts = {300, 4200, 2000, open_end};
  end_share_phase(begin_share_phase({50, 0.5, 10}));
  EXPECT_EQ(settings.phase_end, 300);
  EXPECT_EQ(estimated_budget(), 4200);
  int stage_end = 0;
  end_timed_stage(begin_timed_stage(0.5, stage_end), stage_end);
  EXPECT_EQ(stage_end, 2000);
  EXPECT_TRUE(estimates_budget_again());
  begin_share_phase({50, 0.5, 10});
  EXPECT_EQ(settings.phase_end, 1000);
  EXPECT_FALSE(estimates_budget_again());
  begin_share_phase({50, 0.5, 10});
  EXPECT_EQ(settings.phase_end, 1000);
  // The counts are the timed run's, as its record holds them.
  EXPECT_EQ(timed_counts.counts, (std::vector<int>{300, 4200, 2000, open_end}));
}

}  // namespace

}  // namespace karvo
