#include "problem/insertion_vectors.hpp"

#include <algorithm>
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

std::size_t vector_row_width(int m, bool with_tardiness) {
  return static_cast<std::size_t>(with_tardiness ? 3 : 2) * lane_count(m);
}

#if KARVO_X86

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

namespace {

inline __m256i vector_max(__m256i a, __m256i b) {
  return _mm256_max_epi32(a, b);
}
inline __m128i vector_max(__m128i a, __m128i b) {
  return _mm_max_epi32(a, b);
}
template <int Bytes>
inline __m256i shifted_left(__m256i a) {
  return _mm256_slli_si256(a, Bytes);
}
template <int Bytes>
inline __m128i shifted_left(__m128i a) {
  return _mm_slli_si128(a, Bytes);
}

// One job step of the prefix-maximum recurrence (see prefix_max_kernel.inc), in each 128-bit
// half of a 256-bit vector or in a 128-bit one: with C' the completion times before and E, S
// the job's exclusive and inclusive sums,
//   C[k] = S[k] + max over l <= k of (C'[l] - E[l]),
// the maximum taken within each lane's segment of Blocks machines over the vectors, then
// carried from the lanes before by three shifts. Turns d = C' - E into C - S. The zeros the
// shifts bring in are exact: lane 0 of d[0] is C'[0] - 0 >= 0, which every lane's maximum
// includes. The carry is merged into each vector as max(max(P, t << 4), max(t << 8, t << 12)),
// one operation less on the chain from one job to the next than max(P, carry).
template <int Blocks, typename Vector>
inline void prefix_max_step(Vector (&d)[Blocks]) {
  Vector prefix[Blocks];
  prefix[0] = d[0];
  if constexpr (Blocks > 1) prefix[1] = vector_max(d[0], d[1]);
#pragma GCC unroll 32
  for (int v = 3; v < Blocks; v += 2) {
    prefix[v] = vector_max(prefix[v - 2], vector_max(d[v - 1], d[v]));
  }
#pragma GCC unroll 32
  for (int v = 2; v < Blocks; v += 2) prefix[v] = vector_max(prefix[v - 1], d[v]);
  const Vector total = prefix[Blocks - 1];
  const Vector one = shifted_left<4>(total);
  const Vector far = vector_max(shifted_left<8>(total), shifted_left<12>(total));
#pragma GCC unroll 32
  for (int v = 0; v < Blocks; ++v) d[v] = vector_max(vector_max(prefix[v], one), far);
}

// 128 bits from `low` and 128 bits from `high`.
inline __m256i load_pair(const std::int32_t* low, const std::int32_t* high) {
  const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(low));
  const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(high));
  return _mm256_inserti128_si256(_mm256_castsi128_si256(a), b, 1);
}

inline __m128i load(const std::int32_t* entries) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(entries));
}

// The inserted job's completion times f at two positions, one in each half, from the head rows
// before them.
template <int Blocks>
inline void inserted_rows(const __m256i (&heads)[Blocks], const __m256i* job_sums,
                          __m256i (&f)[Blocks]) {
#pragma GCC unroll 32
  for (int v = 0; v < Blocks; ++v) f[v] = _mm256_sub_epi32(heads[v], job_sums[Blocks + v]);
  prefix_max_step<Blocks>(f);
#pragma GCC unroll 32
  for (int v = 0; v < Blocks; ++v) f[v] = _mm256_add_epi32(f[v], job_sums[v]);
}

// The largest f + t over the machines in each half, in every lane of the half, with t tails
// in the reversed lane order: forward vector v is stored vector Blocks - 1 - v, its lanes
// backwards.
template <int Blocks>
inline __m256i largest_through(const __m256i (&f)[Blocks], const __m256i (&stored_tails)[Blocks]) {
  __m256i best = _mm256_setzero_si256();
#pragma GCC unroll 32
  for (int v = 0; v < Blocks; ++v) {
    const __m256i tail = _mm256_shuffle_epi32(stored_tails[Blocks - 1 - v], 0x1B);
    const __m256i through = _mm256_add_epi32(f[v], tail);
    best = v == 0 ? through : _mm256_max_epi32(best, through);
  }
  best = _mm256_max_epi32(best, _mm256_shuffle_epi32(best, 0x4E));
  return _mm256_max_epi32(best, _mm256_shuffle_epi32(best, 0xB1));
}

// Step i of the pass computes the heads of position i (low halves of c) and the tails of
// position k - 1 - i (high halves) and stores them as row i + 1. From the middle on, the heads
// and tails of two new positions are then known: position i + 1, whose heads before are those
// just computed and whose tails were stored in row k - 1 - i, and position k - 1 - i, whose
// tails were just computed and whose heads before are in the same row; their objectives are
// computed beside the chain of the pass, which bounds its time, at little extra cost. Positions
// in the middle may be computed twice.
//
// WithTardiness adds a chain of 128-bit vectors beside the first, over the same jobs as the
// tails: the lateness tails G = g + D of the jobs from the back (D the pass's due offset), whose
// recurrence is the tails' with the boundary D - d[j] >= 0 on the right of each job's row
// (entering at the first reversed lane, the last padded machine), and the maximum tardiness of
// the prefix of each position, from the heads as they are computed. A position's tardiness is
// then max(prefix tardiness, max over the lanes of f + G' - D), where G' is the lateness tail of
// the job after the position with D - d[job] added to the last padded machine, which gives the
// inserted job's own lateness f[m - 1] - d[job]. Every G is at least 0, so the shifts' zeros
// stay exact. The zero row that stands for no job after the last position gives f + 0 - D, no
// more than the inserted job's own lateness, as D >= d[job].
template <int Blocks, bool WithTardiness>
void insertion_pass(const VectorInsertionPass& pass) {
  constexpr int lanes = 4 * Blocks;
  constexpr std::ptrdiff_t stride = 4 * lanes;
  constexpr std::ptrdiff_t width = (WithTardiness ? 3 : 2) * lanes;
  constexpr std::ptrdiff_t lateness_entries = 2 * lanes;
  const std::int32_t* const partial = pass.partial;
  const int k = pass.count;
  const std::int32_t* const sums = pass.sums;
  std::int32_t* const rows = pass.rows;
  std::int32_t* const makespans = pass.makespans;
  const std::int32_t* const job_row = sums + static_cast<std::ptrdiff_t>(pass.job) * stride;
  // The inserted job's forward inclusive then exclusive sums, in both halves.
  __m256i job_sums[2 * Blocks];
  for (int v = 0; v < 2 * Blocks; ++v) {
    job_sums[v] = _mm256_broadcastsi128_si256(load(job_row + 4 * v));
  }
  // The chain from one job to the next carries y = C - S; the next job's d = C - E' is
  // y + (S - E'), whose second term does not wait for the chain. The lateness tails' chain
  // likewise, with the sums of the tails' jobs.
  __m256i y[Blocks];
  __m256i shift[Blocks];
  __m128i late_y[Blocks];
  __m128i late_shift[Blocks];
  const std::int32_t* front = sums + partial[0] * stride;
  const std::int32_t* back = sums + partial[k - 1] * stride + 2 * lanes;
  for (int v = 0; v < Blocks; ++v) {
    y[v] = _mm256_setzero_si256();
    shift[v] = _mm256_sub_epi32(_mm256_setzero_si256(),
                                load_pair(front + lanes + 4 * v, back + lanes + 4 * v));
    late_y[v] = _mm_setzero_si128();
    late_shift[v] = _mm_sub_epi32(_mm_setzero_si128(), load(back + lanes + 4 * v));
  }
  const std::int32_t* const due = pass.due_dates;
  const std::int32_t offset = pass.due_offset;
  std::int32_t* const prefix_tardiness = pass.prefix_tardiness;
  std::int32_t prefix_worst = 0;
  // D - d[job] on the last padded machine of each half, in the reversed lane order.
  __m256i own_lateness = _mm256_setzero_si256();
  if constexpr (WithTardiness) {
    prefix_tardiness[0] = 0;
    const std::int32_t own = offset - due[pass.job];
    own_lateness = _mm256_setr_epi32(own, 0, 0, 0, own, 0, 0, 0);
  }
  __m256i c[Blocks];
  __m128i late_c[Blocks];
  const int middle = (k - 1) / 2;
  for (int i = 0; i < k; ++i) {
    __m256i d[Blocks];
#pragma GCC unroll 32
    for (int v = 0; v < Blocks; ++v) d[v] = _mm256_add_epi32(y[v], shift[v]);
    prefix_max_step<Blocks>(d);
    __m128i late_d[Blocks];
    if constexpr (WithTardiness) {
#pragma GCC unroll 32
      for (int v = 0; v < Blocks; ++v) late_d[v] = _mm_add_epi32(late_y[v], late_shift[v]);
      // The boundary of the job's row; in every lane of the first vector, which every lane's
      // maximum includes anyway.
      const __m128i boundary = _mm_set1_epi32(offset - due[partial[k - 1 - i]]);
      late_d[0] = _mm_max_epi32(late_d[0], boundary);
      prefix_max_step<Blocks>(late_d);
    }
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
    if constexpr (WithTardiness) {
#pragma GCC unroll 32
      for (int v = 0; v < Blocks; ++v) {
        late_y[v] = late_d[v];
        const __m128i inclusive = load(back + 4 * v);
        late_c[v] = _mm_add_epi32(late_y[v], inclusive);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + lateness_entries + 4 * v), late_c[v]);
        __m128i step = _mm_sub_epi32(inclusive, load(next_back + lanes + 4 * v));
        asm("" : "+x"(step));
        late_shift[v] = step;
      }
      // The head of job i on the last padded machine, which completes with machine m - 1.
      const std::int32_t finish = _mm256_extract_epi32(c[Blocks - 1], 3);
      prefix_worst = std::max(prefix_worst, finish - due[partial[i]]);
      prefix_tardiness[i + 1] = prefix_worst;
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
    __m256i f[Blocks];
    inserted_rows<Blocks>(heads, job_sums, f);
    const __m256i makespan = largest_through<Blocks>(f, tails);
    makespans[i + 1] = _mm256_extract_epi32(makespan, 0);
    makespans[k - 1 - i] = _mm256_extract_epi32(makespan, 4);
    if constexpr (WithTardiness) {
      __m256i late_tails[Blocks];
#pragma GCC unroll 32
      for (int v = 0; v < Blocks; ++v) {
        late_tails[v] = _mm256_inserti128_si256(
            _mm256_castsi128_si256(load(other + lateness_entries + 4 * v)), late_c[v], 1);
      }
      late_tails[0] = _mm256_max_epi32(late_tails[0], own_lateness);
      const __m256i lateness = largest_through<Blocks>(f, late_tails);
      pass.max_tardiness[i + 1] =
          std::max(prefix_tardiness[i + 1], _mm256_extract_epi32(lateness, 0) - offset);
      pass.max_tardiness[k - 1 - i] =
          std::max(prefix_tardiness[k - 1 - i], _mm256_extract_epi32(lateness, 4) - offset);
    }
  }
}

using Pass = void (*)(const VectorInsertionPass&);

template <bool WithTardiness, int... Index>
constexpr std::array<Pass, sizeof...(Index)> pass_entries(std::integer_sequence<int, Index...>) {
  return {&insertion_pass<Index + 1, WithTardiness>...};
}

constexpr auto block_count = std::make_integer_sequence<int, prefix_max_machine_limit / 4>();
constexpr auto makespan_passes = pass_entries<false>(block_count);
constexpr auto tardiness_passes = pass_entries<true>(block_count);

}  // namespace

void vector_insertion_pass(const VectorInsertionPass& pass) {
  const int blocks = lane_count(pass.machine_count) / 4;
  (pass.due_dates != nullptr ? tardiness_passes : makespan_passes)[blocks - 1](pass);
}

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#else

void vector_insertion_pass(const VectorInsertionPass&) {}

#endif

}  // namespace karvo
