#pragma once

#include <cstdint>

namespace karvo {

// The run seed after `seed` in the schedule: (seed + 3111) mod 77559.
constexpr std::int32_t next_run_seed(std::int32_t seed) {
  return (seed + 3111) % 77559;
}

// Steps the run seed, seed = (seed + 3111) mod 77559, and arms draw_uniform's state word for
// re-initialisation from it at the next draw.
void advance_seed();

}  // namespace karvo
