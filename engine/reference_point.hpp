#pragma once

#include <array>
#include <cstdint>

#include "core/experiment_preset.hpp"
#include "core/process_state.hpp"
#include "problem/objective_values.hpp"
#include "records/individual.hpp"

namespace karvo {

// The process-wide integer point that stays below the objective values seen in a run.
struct ReferencePoint {
  std::array<std::int32_t, max_objective_count> components{};
};

extern ProcessWide<ReferencePoint> reference_point;

// The value every used component takes at the start of a run of the default pair, the makespan
// and the maximum tardiness, as the two programs start it.
inline constexpr std::int32_t reference_point_start = 327670;

// The start of every other pair: the largest objective value an instance the plan check accepts
// can give (objective_values.hpp), so that the first schedule evaluated moves every component by
// the preset's rule, whatever the scale of the objectives (a total flowtime of millions would
// never beat 327670), and every difference the scalarizing functions form stays within 32 bits.
inline constexpr auto wide_reference_point_start =
    static_cast<std::int32_t>(largest_objective_value);

// The start of the pair's components: reference_point_start for the default pair,
// wide_reference_point_start for every other.
std::int32_t reference_point_start_of(const ObjectivePair& pair);

// Sets components 0 .. objective_count - 1 to the start of the preset's pair.
void reset_reference_point();

// Moves the reference point toward an evaluated schedule by the preset's rule. Improvement: a
// component the schedule beats becomes trunc(f * 0.8). Decay: a component the schedule beats
// becomes f, then every component becomes trunc(z * 0.8).
void update_reference_point(const Individual& schedule);

}  // namespace karvo
