/*
 * Pins the sequence that draw_uniform produces and how the caller's state steers it. A negative or
 * zero state starts a sequence afresh, and the draws then update that state in place. The
 * generator also keeps a table shared by all callers, so the tests reset it or disturb it on
 * purpose.
 */
#include "random/uniform_source.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "core/process_state.hpp"
#include "random/random_state.hpp"
#include "random/seed_schedule.hpp"

namespace karvo {

namespace {

class UniformSource : public ::testing::Test {
 protected:
  void SetUp() override { reset_process_state(); }

  // Takes the state by reference, so the caller sees where the sequence has got to.
  static std::vector<double> draws(std::int32_t& state, int count) {
    std::vector<double> values;
    for (int i = 0; i < count; ++i) values.push_back(draw_uniform(state));
    return values;
  }
};

// The doubles are compared for exact equality, so a change in the last bit of the arithmetic fails
// here.
TEST_F(UniformSource, FirstDrawsAfterFirstSeedStepArePinned) {
  advance_seed();
  ASSERT_EQ(random_state.seed, 6244);
  const std::vector<double> expected{0.93166650607793267, 0.023147967628937796, 0.81892850511191551,
                                     0.14888540918718082, 0.71355847066848999};
  EXPECT_EQ(draws(random_state.uniform_state, 5), expected);
}

TEST_F(UniformSource, ZeroStateActsAsSeedOne) {
  std::int32_t zero = 0;
  std::int32_t minus_one = -1;
  const std::vector<double> from_zero = draws(zero, 50);
  // Clears what the first sequence left in the shared state before the second one starts.
  random_state = RandomState{};
  EXPECT_EQ(draws(minus_one, 50), from_zero);
}

// The value -2^31 has no positive counterpart in 32 bits, so it cannot simply be negated into a
// seed.
TEST_F(UniformSource, MostNegativeStateActsAsSeedOne) {
  std::int32_t most_negative = std::numeric_limits<std::int32_t>::min();
  std::int32_t minus_one = -1;
  const std::vector<double> from_most_negative = draws(most_negative, 50);
  random_state = RandomState{};
  EXPECT_EQ(draws(minus_one, 50), from_most_negative);
  EXPECT_GT(most_negative, 0);
}

TEST_F(UniformSource, SameSeedGivesSameSequenceWhateverCameBefore) {
  std::int32_t state = -6244;
  const std::vector<double> fresh = draws(state, 100);
  draws(random_state.uniform_state = -99, 37);  // unrelated draws disturb the shared table
  state = -6244;
  EXPECT_EQ(draws(state, 100), fresh);
}

// The upper bound keeps a scaled draw below its range: 0.99999988 * 1000 is still less than 1000.
TEST_F(UniformSource, StaysInsideTheOpenUnitInterval) {
  std::int32_t state = -1;
  for (int i = 0; i < 200000; ++i) {
    const double u = draw_uniform(state);
    ASSERT_GT(u, 0.0);
    ASSERT_LE(u, 0.99999988);
  }
}

}  // namespace

}  // namespace karvo
