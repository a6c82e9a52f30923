#pragma once

namespace karvo {

// Steps the run seed, seed = (seed + 3111) mod 77559, and arms draw_uniform's state word for
// re-initialisation from it at the next draw.
void advance_seed();

}  // namespace karvo
