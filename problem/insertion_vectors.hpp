#pragma once

#include <cstddef>
#include <cstdint>

namespace karvo {

// The vector form of the insertion evaluation (AVX2), on the lane order of the prefix-maximum
// kernels with M = lane_count(m) lanes. `sums` are InsertionTables::sums: 4 * M entries per job,
// the forward inclusive and exclusive sums, then the reversed ones. The caller makes sure the
// processor has AVX2 and the tables are usable for m machines.
struct VectorInsertionPass {
  const std::int32_t* partial = nullptr;  // the first k >= 1 jobs of a sequence
  int count = 0;                          // k
  int machine_count = 0;                  // m
  const std::int32_t* sums = nullptr;
  std::int32_t job = 0;  // the job inserted
  // (k + 1) * vector_row_width(m, due_dates != nullptr) entries; the caller fills row 0 with
  // zeros, which stand for nothing before the first position and nothing after the last.
  std::int32_t* rows = nullptr;
  std::int32_t* makespans = nullptr;  // k + 1 entries, position by position
  // With due dates, also the maximum tardiness of every position. `due_offset` is D of
  // InsertionTables: at least 0 and at least every due date, with the processing times and the
  // magnitude of the smallest negative due date adding up to at most 2^31 - 1, which keeps every
  // sum of the pass within 32 bits.
  const std::int32_t* due_dates = nullptr;
  std::int32_t due_offset = 0;
  std::int32_t* prefix_tardiness = nullptr;  // k + 1 entries of scratch
  std::int32_t* max_tardiness = nullptr;     // k + 1 entries, position by position
};

// The entries of one row of the pass for m machines: the heads and the tails, 2 * M, and with
// the tardiness the lateness tails too, 3 * M.
std::size_t vector_row_width(int m, bool with_tardiness);

// The heads and tails of the first k jobs of `partial` and the objectives of inserting `job` at
// positions 0 .. k, in one pass. The 256-bit vectors carry the heads, job after job from the
// front, in their low 128 bits, and the tails, job after job from the back over the reversed
// machines, in their high 128 bits; the shifts of the prefix maximum work within each half.
// With due dates, 128-bit vectors carry the lateness tails beside them, from the back over the
// reversed machines (see insertion_evaluation.hpp). Row r of `rows` (vector v of a row's heads
// at entries 8v .. 8v + 3, of its tails at 8v + 4 .. 8v + 7, of its lateness tails at
// 8B + 4v .. 8B + 4v + 3, B = M / 4) receives the heads of position r - 1 and the tails and
// lateness tails, in the reversed lane order, of position k - r, for r = 1 .. k.
void vector_insertion_pass(const VectorInsertionPass& pass);

}  // namespace karvo
