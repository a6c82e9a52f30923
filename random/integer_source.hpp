#pragma once

namespace karvo {

// The 15-bit linear congruential source: state = state * 214013 + 2531011 (mod 2^32), output
// bits 16..30. It starts at state 1 in every process and is never re-seeded.
int rand15();

// An integer in [0, n - 1] for n >= 1, from exactly one rand15 value: trunc(r * n / 32768).
// The scaling is tied to the 15-bit range of rand15.
int draw_index(int n);

}  // namespace karvo
