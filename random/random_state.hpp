#pragma once

#include <array>
#include <cstdint>

#include "core/process_state.hpp"

namespace karvo {

// Every piece of random-number state of the process, kept together.
struct RandomState {
  // Run seed, stepped once per run by advance_seed.
  std::int32_t seed = 3133;
  // State word of the first generator of draw_uniform; a value <= 0 asks for re-initialisation.
  std::int32_t uniform_state = -3133;
  // State of the second generator of draw_uniform.
  std::int32_t uniform_state2 = 123456789;
  // Bays-Durham shuffle table of draw_uniform.
  std::array<std::int32_t, 32> shuffle_table{};
  // Last combined output; picks the table slot of the next draw.
  std::int32_t shuffle_output = 0;
  // State of the 15-bit source, never re-seeded.
  std::uint32_t rand15_state = 1;
};

extern ProcessWide<RandomState> random_state;

// Puts `state` in place of the process's random state while it lives and gives the earlier state
// back at its end, however the scope ends, so that draws made for another run's state leave the
// process's own as it was.
class RandomStateScope {
 public:
  explicit RandomStateScope(const RandomState& state) : saved_(random_state) {
    random_state = state;
  }
  ~RandomStateScope() { random_state = saved_; }
  RandomStateScope(const RandomStateScope&) = delete;
  RandomStateScope& operator=(const RandomStateScope&) = delete;

 private:
  RandomState saved_;
};

}  // namespace karvo
