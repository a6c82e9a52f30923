#pragma once

#include <array>
#include <cstdint>

#include "core/experiment_preset.hpp"
#include "core/process_state.hpp"
#include "records/individual.hpp"

namespace karvo {

// The process-wide integer point that stays below the objective values seen in a run.
struct ReferencePoint {
  std::array<std::int32_t, max_objective_count> components{};
};

extern ProcessWide<ReferencePoint> reference_point;

// The value every used component takes at the start of a run.
inline constexpr std::int32_t reference_point_start = 327670;

// Sets components 0 .. objective_count - 1 to reference_point_start.
void reset_reference_point();

// Moves the reference point toward an evaluated schedule by the preset's rule. Improvement: a
// component the schedule beats becomes trunc(f * 0.8). Decay: a component the schedule beats
// becomes f, then every component becomes trunc(z * 0.8).
void update_reference_point(const Individual& schedule);

}  // namespace karvo
