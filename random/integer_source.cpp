/*
 * Draws integers from the shared random_state, so each call moves the sequence on for later
 * callers.
 */
#include "random/integer_source.hpp"

#include "random/random_state.hpp"

namespace karvo {

int rand15() {
  random_state.rand15_state = random_state.rand15_state * 214013u + 2531011u;
  return static_cast<int>((random_state.rand15_state >> 16) & 0x7FFFu);
}

int draw_index(int n) {
  const int r = rand15();
  // The product is formed in double, so a large n cannot overflow int.
  return static_cast<int>(static_cast<double>(r) * n / 32768.0);
}

}  // namespace karvo
