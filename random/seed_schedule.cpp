#include "random/seed_schedule.hpp"

#include "random/random_state.hpp"

namespace karvo {

void advance_seed() {
  random_state.seed = (random_state.seed + 3111) % 77559;
  random_state.uniform_state = -random_state.seed;
}

}  // namespace karvo
