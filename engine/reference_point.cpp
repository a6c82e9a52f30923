/*
 * Keeps the reference point of a run: a reset gives the components in use their start value, then
 * each update moves those that a schedule beats, by the preset's rule.
 */
#include "engine/reference_point.hpp"

#include "core/settings.hpp"

namespace karvo {

ProcessWide<ReferencePoint> reference_point;

namespace {
constexpr double shrink_factor = 0.8;

// The cast truncates toward zero, so 327 gives 261 from 261.6.
std::int32_t shrink(std::int32_t value) {
  return static_cast<std::int32_t>(value * shrink_factor);
}
}  // namespace

std::int32_t reference_point_start_of(const ObjectivePair& pair) {
  return pair == default_objectives ? reference_point_start : wide_reference_point_start;
}

void reset_reference_point() {
  const std::int32_t start = reference_point_start_of(settings.preset.objectives);
  for (int k = 0; k < settings.preset.objective_count; ++k) {
    reference_point.components[k] = start;
  }
}

void update_reference_point(const Individual& schedule) {
  auto& z = reference_point.components;
  const int m = settings.preset.objective_count;
  if (settings.preset.reference_point_rule == ReferencePointRule::improvement) {
    for (int k = 0; k < m; ++k) {
      if (schedule.objectives[k] < z[k]) z[k] = shrink(schedule.objectives[k]);
    }
    return;
  }
  for (int k = 0; k < m; ++k) {
    if (schedule.objectives[k] < z[k]) z[k] = schedule.objectives[k];
  }
  // Runs even when no component was beaten: z = 1000 against f = 1200 still falls to 800.
  for (int k = 0; k < m; ++k) z[k] = shrink(z[k]);
}

}  // namespace karvo
