#include "random/integer_source.hpp"

#include "random/random_state.hpp"

namespace karvo {

int rand15() {
  random_state.rand15_state = random_state.rand15_state * 214013u + 2531011u;
  return static_cast<int>((random_state.rand15_state >> 16) & 0x7FFFu);
}

int draw_index(int n) {
  const int r = rand15();
  return static_cast<int>(static_cast<double>(r) * n / 32768.0);
}

void skip_rand15(std::uint64_t steps) {
  // Composes the step x -> a x + c with itself by squaring: after the loop the state is
  // a^steps x + c (a^(steps-1) + ... + 1), all modulo 2^32.
  std::uint32_t multiplier = 1;
  std::uint32_t increment = 0;
  std::uint32_t square_multiplier = 214013u;
  std::uint32_t square_increment = 2531011u;
  for (; steps > 0; steps >>= 1) {
    if (steps & 1) {
      multiplier *= square_multiplier;
      increment = increment * square_multiplier + square_increment;
    }
    square_increment = (square_multiplier + 1) * square_increment;
    square_multiplier *= square_multiplier;
  }
  random_state.rand15_state = random_state.rand15_state * multiplier + increment;
}

}  // namespace karvo
