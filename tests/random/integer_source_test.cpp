#include "random/integer_source.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "core/process_state.hpp"
#include "random/random_state.hpp"

namespace karvo {

namespace {

class IntegerSource : public ::testing::Test {
 protected:
  void SetUp() override { reset_process_state(); }
};

TEST_F(IntegerSource, Rand15FromStateOneIsPinned) {
  std::vector<int> values;
  for (int i = 0; i < 5; ++i) values.push_back(rand15());
  EXPECT_EQ(values, (std::vector<int>{41, 18467, 6334, 26500, 19169}));
}

TEST_F(IntegerSource, DrawIndexOfOneIsZeroAndStillAdvances) {
  EXPECT_EQ(draw_index(1), 0);
  EXPECT_EQ(rand15(), 18467);
}

TEST_F(IntegerSource, DrawIndexScalesTheFifteenBitValue) {
  // rand15 yields 41 then 18467 from state 1: trunc(41 * 100 / 32768) = 0 and
  // trunc(18467 * 100 / 32768) = 56.
  EXPECT_EQ(draw_index(100), 0);
  EXPECT_EQ(draw_index(100), 56);
}

TEST_F(IntegerSource, DrawIndexCoversTheExtremes) {
  // Find the states whose next output is 0 and 32767 and check both ends of the range.
  for (const int wanted : {0, 32767}) {
    random_state = RandomState{};
    std::uint32_t before = random_state.rand15_state;
    while (rand15() != wanted) before = random_state.rand15_state;
    for (const int n : {1, 2, 20, 999, 32768}) {
      random_state.rand15_state = before;
      EXPECT_EQ(draw_index(n), wanted == 0 ? 0 : n - 1) << "n " << n;
    }
  }
}

}  // namespace

}  // namespace karvo
