#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace karvo {

// One of Taillard's 120 permutation flow-shop instances, ta001 to ta120: its size, the seed its
// processing times are generated from, and the published makespan bounds.
struct TaillardEntry {
  std::string_view name;  // "ta001" .. "ta120"
  int jobs;
  int machines;
  std::int32_t time_seed;
  int lower_bound;  // the bound of Taillard's instance headers
  int best_known;   // best-known makespan, an upper bound
  int other_copy;   // 0, or the lower best-known value another published copy lists
  // Published copies disagree on the best-known value of this instance.
  constexpr bool best_known_uncertain() const { return other_copy != 0; }
};

// All 120 instances, in order.
std::span<const TaillardEntry> taillard_table();

// The instance called `name` ("ta021"), or null.
const TaillardEntry* find_taillard(std::string_view name);

}  // namespace karvo
