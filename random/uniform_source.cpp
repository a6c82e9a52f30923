/*
 * Draws uniform fractions by combining two multiplicative generators through a shuffle table. A
 * state word of 0 or less first refills the table and restarts the second generator; a positive
 * word continues from the shared state left by earlier draws, so callers with separate words still
 * influence each other.
 */
#include "random/uniform_source.hpp"

#include <limits>

#include "random/random_state.hpp"

namespace karvo {

namespace {

constexpr std::int32_t modulus1 = 2147483563;
constexpr std::int32_t multiplier1 = 40014;
constexpr std::int32_t quotient1 = 53668;
constexpr std::int32_t remainder1 = 12211;
constexpr std::int32_t modulus2 = 2147483399;
constexpr std::int32_t multiplier2 = 40692;
constexpr std::int32_t quotient2 = 52774;
constexpr std::int32_t remainder2 = 3791;
constexpr int table_size = 32;
constexpr int warm_up_steps = 8;
// Maps outputs 1 .. modulus1 - 1 to slots 0 .. 31: the divisor is 67108862, and 2147483562 divided
// by it truncates to 31.
constexpr std::int32_t slot_divisor = 1 + (modulus1 - 1) / table_size;
constexpr double output_scale = 4.656613057391769e-10;
constexpr double output_cap = 0.99999988;

// One step of a multiplicative generator by Schrage's decomposition.
std::int32_t schrage_step(std::int32_t s, std::int32_t multiplier, std::int32_t quotient,
                          std::int32_t remainder, std::int32_t modulus) {
  const std::int32_t k = s / quotient;
  s = multiplier * (s - k * quotient) - k * remainder;
  if (s < 0) s += modulus;
  return s;
}

void reinitialise(std::int32_t& s) {
  // Negating the most negative value would overflow, so it is treated like 0.
  if (s == 0 || s == std::numeric_limits<std::int32_t>::min()) {
    s = 1;
  } else {
    s = -s;
  }
  random_state.uniform_state2 = s;
  // The first 8 values, j = 39 .. 32, are discarded; the next 32 fill the table from its last slot
  // down to slot 0.
  for (int j = table_size + warm_up_steps - 1; j >= 0; --j) {
    s = schrage_step(s, multiplier1, quotient1, remainder1, modulus1);
    if (j < table_size) random_state.shuffle_table[j] = s;
  }
  random_state.shuffle_output = random_state.shuffle_table[0];
}

}  // namespace

double draw_uniform(std::int32_t& s) {
  if (s <= 0) reinitialise(s);
  s = schrage_step(s, multiplier1, quotient1, remainder1, modulus1);
  std::int32_t& s2 = random_state.uniform_state2;
  s2 = schrage_step(s2, multiplier2, quotient2, remainder2, modulus2);
  // The slot comes from the previous output, so it must be read before shuffle_output is replaced.
  const std::int32_t slot = random_state.shuffle_output / slot_divisor;
  random_state.shuffle_output = random_state.shuffle_table[slot] - s2;
  random_state.shuffle_table[slot] = s;
  // The difference can be zero or negative; adding modulus1 - 1 brings it back to at least 1,
  // which keeps the next slot in range and the fraction above 0.
  if (random_state.shuffle_output < 1) random_state.shuffle_output += modulus1 - 1;
  const double u = random_state.shuffle_output * output_scale;
  // The largest output scales to just under 1 but above the cap, so the top few values all return
  // the cap.
  return u > output_cap ? output_cap : u;
}

}  // namespace karvo
