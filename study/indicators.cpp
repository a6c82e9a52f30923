/*
 * Computes the figures of one run and gives the names they are reported under. The value functions
 * are called through the pointers in indicator_list; each reads only its IndicatorInputs, and all
 * but the point count return none when an input they need is missing. The naming functions take a
 * position in that table, which must be below indicator_count as it is not checked, and replace
 * the placeholders best_0 and best_1 by the study's objectives.
 */
#include "study/indicators.hpp"

#include <algorithm>

namespace karvo {

std::optional<double> hypervolume_value(const IndicatorInputs& run) {
  // Only missing bounds give none here; an empty front is passed on to hypervolume, unlike in the
  // two indicators below.
  if (!run.normalised) return std::nullopt;
  return hypervolume(run.normalised_front, {run.hv_reference, run.hv_reference});
}

std::optional<double> igd_plus_value(const IndicatorInputs& run) {
  if (!run.normalised || run.normalised_front.empty()) return std::nullopt;
  return igd_plus(run.normalised_front, run.normalised_reference);
}

std::optional<double> additive_epsilon_value(const IndicatorInputs& run) {
  if (!run.normalised || run.normalised_front.empty()) return std::nullopt;
  return additive_epsilon(run.normalised_front, run.normalised_reference);
}

std::optional<double> point_count(const IndicatorInputs& run) {
  // An empty front counts as 0, not as none.
  return static_cast<double>(run.front.size());
}

std::optional<double> best_first_value(const IndicatorInputs& run) {
  if (!run.best) return std::nullopt;
  return run.best->x;
}

std::optional<double> best_second_value(const IndicatorInputs& run) {
  if (!run.best) return std::nullopt;
  return run.best->y;
}

namespace {

// The best makespan above `bound`, in percent of it.
std::optional<double> gap_to(const IndicatorInputs& run, double bound) {
  // A bound of 0 or less gives none, which also keeps the division below from a zero.
  if (!run.best || !run.makespan_position || bound <= 0.0) return std::nullopt;
  const double makespan = *run.makespan_position == 0 ? run.best->x : run.best->y;
  // A makespan of 1300 over a bound of 1250 gives 4; one of 1225 gives -2, as nothing is cut off
  // at 0.
  return 100.0 * (makespan - bound) / bound;
}

}  // namespace

std::optional<double> gap_to_best_known(const IndicatorInputs& run) {
  return run.taillard != nullptr ? gap_to(run, run.taillard->best_known) : std::nullopt;
}

std::optional<double> gap_to_lower_bound(const IndicatorInputs& run) {
  return run.lower_bound ? gap_to(run, *run.lower_bound) : std::nullopt;
}

std::string indicator_name(std::size_t indicator, const ObjectivePair& objectives) {
  const std::string_view name = indicator_list[indicator].name;
  // With makespan and tardiness as the pair, best_1 becomes best_tardiness.
  if (name == "best_0" || name == "best_1") {
    return "best_" + std::string(objective_label(objectives[name == "best_0" ? 0 : 1]));
  }
  return std::string(name);
}

namespace {

// Which objective's best value the indicator is, or none.
std::optional<int> best_objective_of(std::size_t indicator) {
  const std::string_view name = indicator_list[indicator].name;
  if (name == "best_0") return 0;
  if (name == "best_1") return 1;
  return std::nullopt;
}

}  // namespace

std::string indicator_label(std::size_t indicator, const ObjectivePair& objectives) {
  const std::optional<int> best = best_objective_of(indicator);
  if (!best) return std::string(indicator_list[indicator].label);
  std::string name(objective_label(objectives[*best]));
  // Labels are for reading, so total_flowtime becomes "best total flowtime", while indicator_name
  // keeps the underscore.
  std::replace(name.begin(), name.end(), '_', ' ');
  return "best " + name;
}

std::string indicator_latex(std::size_t indicator, const ObjectivePair& objectives) {
  // The objectives' names are letters and blanks, which LaTeX takes as they are.
  if (best_objective_of(indicator)) return indicator_label(indicator, objectives);
  return std::string(indicator_list[indicator].latex);
}

std::optional<std::size_t> indicator_index(std::string_view name) {
  for (std::size_t i = 0; i < indicator_count; ++i) {
    // Compares with the table's own names: "best_0" is found, but a name made by indicator_name
    // such as "best_makespan" is not.
    if (indicator_list[i].name == name) return i;
  }
  return std::nullopt;
}

}  // namespace karvo
