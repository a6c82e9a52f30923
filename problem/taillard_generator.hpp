#pragma once

#include <cstdint>

#include "problem/flowshop_instance.hpp"
#include "problem/taillard_table.hpp"

namespace karvo {

// Taillard's Lehmer generator of 1993: seed' = 16807 * seed mod (2^31 - 1), stepped by Schrage's
// method so that every product fits in 32 bits. Seeds are meant to lie in 1 .. 2^31 - 2.
class TaillardStream {
 public:
  static constexpr std::int32_t modulus = 2147483647;

  explicit TaillardStream(std::int32_t seed) : seed_(seed) {}

  // Steps the seed and returns seed / modulus, in (0, 1) for a seed in range.
  double next_fraction();

  // 1 + floor(fraction * 99) for low = 1, high = 99: an integer in low .. high.
  std::int32_t next_between(std::int32_t low, std::int32_t high);

  std::int32_t seed() const { return seed_; }

 private:
  std::int32_t seed_;
};

// The instance of `jobs` x `machines` whose times Taillard's generator draws from `time_seed`,
// machine by machine and, within a machine, job by job, each in 1 .. 99; the due dates continue
// the same stream (draw_due_dates).
FlowshopInstance generate_taillard_instance(std::int32_t jobs, std::int32_t machines,
                                            std::int32_t time_seed);
FlowshopInstance generate_taillard_instance(const TaillardEntry& entry);

// The weights the generator draws, as the field's weighted instances have them.
inline constexpr std::int32_t lowest_weight = 1;
inline constexpr std::int32_t highest_weight = 10;

// For each job j in order, one more draw r = seed / modulus and d_j = trunc(P_j * (1 + 3r)),
// P_j the job's total processing time; then, for each job j in order, its weight w_j =
// 1 + floor(r * 10) of one more draw (next_between(1, 10)), the weights of the field's weighted
// instances being uniform in 1 .. 10. These weights are a rule of this program, not the
// published ones. The instance's times must be sized and filled. A due date beyond 32 bits,
// which only times far beyond the generator's can give, saturates.
void draw_due_dates(TaillardStream& stream, FlowshopInstance& instance);

// The same from a fresh stream started at `seed`.
void draw_due_dates(std::int32_t seed, FlowshopInstance& instance);

// The one of Taillard's instances whose processing times the instance has, whatever its name,
// due dates and weights (a DD_Ta file of ta001, an exported instance), or null.
const TaillardEntry* taillard_entry_with_times(const FlowshopInstance& instance);

}  // namespace karvo
