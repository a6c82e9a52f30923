#include "problem/insertion_vectors.hpp"

#include <array>
#include <cstddef>
#include <utility>

#include "problem/makespan_kernels.hpp"

#if defined(__x86_64__) || defined(__i386__)
#define KARVO_X86 1
#include <immintrin.h>
#else
#define KARVO_X86 0
#endif

namespace karvo {

#if KARVO_X86

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

namespace {

// One job step of the prefix-maximum recurrence (see prefix_max_kernel.inc), in each 128-bit
// half: with C' the completion times before and E, S the job's exclusive and inclusive sums,
//   C[k] = S[k] + max over l <= k of (C'[l] - E[l]),
// the maximum taken within each lane's segment of Blocks machines over the vectors, then
// carried from the lanes before by three shifts. Turns d = C' - E into C - S. The zeros the
// shifts bring in are exact: lane 0 of d[0] is C'[0] - 0 >= 0, which every lane's maximum
// includes. The carry is merged into each vector as max(max(P, t << 4), max(t << 8, t << 12)),
// one operation less on the chain from one job to the next than max(P, carry).
template <int Blocks>
inline void prefix_max_step(__m256i (&d)[Blocks]) {
  __m256i prefix[Blocks];
  prefix[0] = d[0];
  if constexpr (Blocks > 1) prefix[1] = _mm256_max_epi32(d[0], d[1]);
#pragma GCC unroll 32
  for (int v = 3; v < Blocks; v += 2) {
    prefix[v] = _mm256_max_epi32(prefix[v - 2], _mm256_max_epi32(d[v - 1], d[v]));
  }
#pragma GCC unroll 32
  for (int v = 2; v < Blocks; v += 2) prefix[v] = _mm256_max_epi32(prefix[v - 1], d[v]);
  const __m256i total = prefix[Blocks - 1];
  const __m256i one = _mm256_slli_si256(total, 4);
  const __m256i far = _mm256_max_epi32(_mm256_slli_si256(total, 8), _mm256_slli_si256(total, 12));
#pragma GCC unroll 32
  for (int v = 0; v < Blocks; ++v) d[v] = _mm256_max_epi32(_mm256_max_epi32(prefix[v], one), far);
}

// 128 bits from `low` and 128 bits from `high`.
inline __m256i load_pair(const std::int32_t* low, const std::int32_t* high) {
  const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(low));
  const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(high));
  return _mm256_inserti128_si256(_mm256_castsi128_si256(a), b, 1);
}

// The makespans of two positions, one in each half, from the head rows before them and their
// tails (forward lane order after the reversal below): max over the machines of f + q, with f
// the inserted job's completion times after the heads.
template <int Blocks>
inline __m256i two_makespans(const __m256i (&heads)[Blocks], const __m256i (&stored_tails)[Blocks],
                             const __m256i* job_sums) {
  __m256i d[Blocks];
#pragma GCC unroll 32
  for (int v = 0; v < Blocks; ++v) d[v] = _mm256_sub_epi32(heads[v], job_sums[Blocks + v]);
  prefix_max_step<Blocks>(d);
  // The tails are in the reversed lane order: forward vector v is stored vector Blocks - 1 - v,
  // its lanes backwards.
  __m256i best = _mm256_setzero_si256();
#pragma GCC unroll 32
  for (int v = 0; v < Blocks; ++v) {
    const __m256i tail = _mm256_shuffle_epi32(stored_tails[Blocks - 1 - v], 0x1B);
    const __m256i through = _mm256_add_epi32(_mm256_add_epi32(d[v], job_sums[v]), tail);
    best = v == 0 ? through : _mm256_max_epi32(best, through);
  }
  best = _mm256_max_epi32(best, _mm256_shuffle_epi32(best, 0x4E));
  return _mm256_max_epi32(best, _mm256_shuffle_epi32(best, 0xB1));
}

// Step i of the pass computes the heads of position i (low halves of c) and the tails of
// position k - 1 - i (high halves) and stores them as row i + 1. From the middle on, the heads
// and tails of two new positions are then known: position i + 1, whose heads before are those
// just computed and whose tails were stored in row k - 1 - i, and position k - 1 - i, whose
// tails were just computed and whose heads before are in the same row; their makespans are
// computed beside the chain of the pass, which bounds its time, at little extra cost. Positions
// in the middle may be computed twice.
template <int Blocks>
void heads_tails_and_makespans(const std::int32_t* partial, int k, const std::int32_t* sums,
                               const std::int32_t* job_row, std::int32_t* rows,
                               std::int32_t* makespans) {
  constexpr int lanes = 4 * Blocks;
  constexpr std::ptrdiff_t stride = 4 * lanes;
  constexpr std::ptrdiff_t width = 2 * lanes;
  // The inserted job's forward inclusive then exclusive sums, in both halves.
  __m256i job_sums[2 * Blocks];
  for (int v = 0; v < 2 * Blocks; ++v) {
    job_sums[v] = _mm256_broadcastsi128_si256(
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(job_row + 4 * v)));
  }
  // The chain from one job to the next carries y = C - S; the next job's d = C - E' is
  // y + (S - E'), whose second term does not wait for the chain.
  __m256i y[Blocks];
  __m256i shift[Blocks];
  const std::int32_t* front = sums + partial[0] * stride;
  const std::int32_t* back = sums + partial[k - 1] * stride + 2 * lanes;
  for (int v = 0; v < Blocks; ++v) {
    y[v] = _mm256_setzero_si256();
    shift[v] = _mm256_sub_epi32(_mm256_setzero_si256(),
                                load_pair(front + lanes + 4 * v, back + lanes + 4 * v));
  }
  __m256i c[Blocks];
  const int middle = (k - 1) / 2;
  for (int i = 0; i < k; ++i) {
    __m256i d[Blocks];
#pragma GCC unroll 32
    for (int v = 0; v < Blocks; ++v) d[v] = _mm256_add_epi32(y[v], shift[v]);
    prefix_max_step<Blocks>(d);
    std::int32_t* row = rows + (i + 1) * width;
    // The next jobs from both ends; past the last step, the same jobs again (not used).
    const int next = i + 1 < k ? i + 1 : i;
    const std::int32_t* next_front = sums + partial[next] * stride;
    const std::int32_t* next_back = sums + partial[k - 1 - next] * stride + 2 * lanes;
#pragma GCC unroll 32
    for (int v = 0; v < Blocks; ++v) {
      y[v] = d[v];
      const __m256i inclusive = load_pair(front + 4 * v, back + 4 * v);
      c[v] = _mm256_add_epi32(y[v], inclusive);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + 8 * v), c[v]);
      __m256i step = _mm256_sub_epi32(
          inclusive, load_pair(next_front + lanes + 4 * v, next_back + lanes + 4 * v));
      // Keeps the compiler from reassociating y + (S - E') into (y + S) - E', which would put
      // the subtraction back on the chain.
      asm("" : "+x"(step));
      shift[v] = step;
    }
    front = next_front;
    back = next_back;
    if (i < middle) continue;
    // Row k - 1 - i: the heads of position k - 2 - i, the tails of position i + 1.
    const std::int32_t* other = rows + (k - 1 - i) * width;
    __m256i heads[Blocks];
    __m256i tails[Blocks];
#pragma GCC unroll 32
    for (int v = 0; v < Blocks; ++v) {
      const __m256i stored = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(other + 8 * v));
      heads[v] = _mm256_permute2x128_si256(c[v], stored, 0x20);
      tails[v] = _mm256_permute2x128_si256(stored, c[v], 0x31);
    }
    const __m256i best = two_makespans<Blocks>(heads, tails, job_sums);
    makespans[i + 1] = _mm256_extract_epi32(best, 0);
    makespans[k - 1 - i] = _mm256_extract_epi32(best, 4);
  }
}

using Pass = void (*)(const std::int32_t*, int, const std::int32_t*, const std::int32_t*,
                      std::int32_t*, std::int32_t*);

template <int... Index>
constexpr std::array<Pass, sizeof...(Index)> pass_entries(std::integer_sequence<int, Index...>) {
  return {&heads_tails_and_makespans<Index + 1>...};
}

constexpr auto pass_table =
    pass_entries(std::make_integer_sequence<int, prefix_max_machine_limit / 4>());

}  // namespace

void vector_insertion_pass(const std::int32_t* partial, int k, int m, const std::int32_t* sums,
                           std::int32_t job, std::int32_t* rows, std::int32_t* makespans) {
  const std::int32_t* job_row = sums + static_cast<std::ptrdiff_t>(job) * 4 * lane_count(m);
  pass_table[lane_count(m) / 4 - 1](partial, k, sums, job_row, rows, makespans);
}

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#else

void vector_insertion_pass(const std::int32_t*, int, int, const std::int32_t*, std::int32_t,
                           std::int32_t*, std::int32_t*) {}

#endif

}  // namespace karvo
