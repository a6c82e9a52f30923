#include "random/seed_schedule.hpp"

#include <gtest/gtest.h>

#include "core/process_state.hpp"
#include "random/random_state.hpp"

namespace karvo {

namespace {

TEST(SeedSchedule, StepsTheSeedAndArmsTheUniformSource) {
  reset_process_state();
  ASSERT_EQ(random_state.uniform_state, -3133);
  advance_seed();
  EXPECT_EQ(random_state.seed, 6244);
  EXPECT_EQ(random_state.uniform_state, -6244);
  advance_seed();  // a second step skips a seed: only the last one reaches the generator
  EXPECT_EQ(random_state.seed, 9355);
  EXPECT_EQ(random_state.uniform_state, -9355);
}

TEST(SeedSchedule, WrapsModuloTheScheduleAndNeverReachesZero) {
  reset_process_state();
  for (int run = 1; run <= 3 * 77559; ++run) {
    advance_seed();
    ASSERT_EQ(random_state.seed, (3133 + 3111LL * run) % 77559) << "run " << run;
    ASSERT_NE(random_state.seed, 0);
  }
}

}  // namespace

}  // namespace karvo
