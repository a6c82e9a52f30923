#pragma once

// An independent model of the 15-bit source for the engine tests: written out again from its
// definition, so that the tests can predict draws and count how far the program's source has
// advanced.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace karvo {

namespace engine_test {

// One step of the state, the 15-bit value a state yields, and the index draw_index(n) makes
// of that value.
inline std::uint32_t lcg_step(std::uint32_t state) {
  return state * 214013u + 2531011u;
}
inline int lcg_output(std::uint32_t state) {
  return static_cast<int>((state >> 16) & 0x7FFFu);
}
inline int index_of(int r, int n) {
  return static_cast<int>((static_cast<std::int64_t>(r) * n) >> 15);
}

// Number of steps of the 15-bit source from `from` to `to`, or -1 beyond `limit` steps.
inline long steps_between(std::uint32_t from, std::uint32_t to, long limit = 1000000) {
  for (long steps = 0; steps <= limit; ++steps) {
    if (from == to) return steps;
    from = lcg_step(from);
  }
  return -1;
}

// A state from which the next draw_index(n) calls yield `wanted`, in order: the first such
// state met on the stream that starts at state 1.
inline std::uint32_t state_before_indices(int n, const std::vector<int>& wanted) {
  std::uint32_t candidate = 1;
  for (long tries = 0; tries < 10000000; ++tries) {
    std::uint32_t s = candidate;
    bool matches = true;
    for (const int w : wanted) {
      s = lcg_step(s);
      if (index_of(lcg_output(s), n) != w) {
        matches = false;
        break;
      }
    }
    if (matches) return candidate;
    candidate = lcg_step(candidate);
  }
  ADD_FAILURE() << "no state found for the wanted draws";
  return 1;
}

}  // namespace engine_test

}  // namespace karvo
