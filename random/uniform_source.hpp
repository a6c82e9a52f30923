#pragma once

#include <cstdint>

namespace karvo {

// L'Ecuyer's combined multiplicative generator with a Bays-Durham shuffle table, computed in
// double precision. Returns a value in (0, 0.99999988]. `state` is the first generator's state
// word; a value <= 0 re-initialises the generator from its negation (0 and the most negative
// value act as seed 1). The second generator and the table are process-wide whatever word is
// passed. All integer steps stay within 32-bit signed arithmetic (Schrage's method).
double draw_uniform(std::int32_t& state);

}  // namespace karvo
