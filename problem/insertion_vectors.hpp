#pragma once

#include <cstdint>

namespace karvo {

// The vector form of the insertion evaluation (AVX2), on the lane order of the prefix-maximum
// kernels with M = lane_count(m) lanes. `sums` are InsertionTables::sums: 4 * M entries per job,
// the forward inclusive and exclusive sums, then the reversed ones. The caller makes sure the
// processor has AVX2 and the tables are usable for m machines.

// The heads and tails of the first k >= 1 jobs of `partial` and the makespans of inserting
// `job` at positions 0 .. k, in one pass. The 256-bit vectors carry the heads, job after job
// from the front, in their low 128 bits, and the tails, job after job from the back over the
// reversed machines, in their high 128 bits; the shifts of the prefix maximum work within each
// half. Row r of `rows` (2 * M entries; vector v of a row's heads at entries 8v .. 8v + 3, of its
// tails at 8v + 4 .. 8v + 7) receives the heads of position r - 1 and the tails, in the reversed
// lane order, of position k - r, for r = 1 .. k. Row 0, which the caller fills with zeros,
// stands for nothing before the first position and nothing after the last.
void vector_insertion_pass(const std::int32_t* partial, int k, int m, const std::int32_t* sums,
                           std::int32_t job, std::int32_t* rows, std::int32_t* makespans);

}  // namespace karvo
