/*
 * Moves to the next run's seed: from the initial 3133, the first call stores 6244 and
 * uniform_state -6244.
 */
#include "random/seed_schedule.hpp"

#include "random/random_state.hpp"

namespace karvo {

void advance_seed() {
  random_state.seed = next_run_seed(random_state.seed);
  random_state.uniform_state = -random_state.seed;
}

}  // namespace karvo
