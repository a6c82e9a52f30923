/*
 * Computes the figures of one run from an IndicatorInputs that the caller has filled beforehand. A
 * figure that is undefined for the run comes back as none rather than as 0 or infinity. The two
 * gaps share gap_to and differ only in the bound they pass; indicator_index finds a table row from
 * a name at run time.
 */
#include "study/indicators.hpp"

namespace karvo {

std::optional<double> hypervolume_value(const IndicatorInputs& run) {
  // An empty normalised front still gets a value, 0, because it dominates no area.
  if (!run.normalised) return std::nullopt;
  return hypervolume(run.normalised_front, {run.hv_reference, run.hv_reference});
}

std::optional<double> igd_plus_value(const IndicatorInputs& run) {
  // The distance to an empty front would be infinite, so none is returned before igd_plus is
  // asked.
  if (!run.normalised || run.normalised_front.empty()) return std::nullopt;
  return igd_plus(run.normalised_front, run.normalised_reference);
}

std::optional<double> additive_epsilon_value(const IndicatorInputs& run) {
  if (!run.normalised || run.normalised_front.empty()) return std::nullopt;
  return additive_epsilon(run.normalised_front, run.normalised_reference);
}

std::optional<double> point_count(const IndicatorInputs& run) {
  return static_cast<double>(run.front.size());
}

std::optional<double> best_makespan_value(const IndicatorInputs& run) {
  if (!run.best) return std::nullopt;
  return run.best->x;
}

std::optional<double> best_tardiness_value(const IndicatorInputs& run) {
  if (!run.best) return std::nullopt;
  return run.best->y;
}

namespace {

// The best makespan above `bound`, in percent of it.
std::optional<double> gap_to(const IndicatorInputs& run, double bound) {
  // A bound of 0 or less cannot serve as the divisor. A best makespan of 1050 against a bound of
  // 1000 gives 5.
  if (!run.best || bound <= 0.0) return std::nullopt;
  return 100.0 * (run.best->x - bound) / bound;
}

}  // namespace

std::optional<double> gap_to_best_known(const IndicatorInputs& run) {
  return run.taillard != nullptr ? gap_to(run, run.taillard->best_known) : std::nullopt;
}

std::optional<double> gap_to_lower_bound(const IndicatorInputs& run) {
  return run.lower_bound ? gap_to(run, *run.lower_bound) : std::nullopt;
}

std::optional<std::size_t> indicator_index(std::string_view name) {
  for (std::size_t i = 0; i < indicator_count; ++i) {
    if (indicator_list[i].name == name) return i;
  }
  return std::nullopt;
}

}  // namespace karvo
