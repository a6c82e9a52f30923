#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/experiment_preset.hpp"
#include "problem/taillard_table.hpp"
#include "results/front_file.hpp"
#include "study/quality_indicators.hpp"

// The figures the study report computes for every run, declared once: a function and a row of
// the table below. The summaries, tests, tables, boxplots and CSV columns iterate the table.

namespace karvo {

enum class Better { lower, higher, neither };

// What the report does with an indicator besides listing it per run in indicators.csv.
enum class IndicatorUse {
  quality,  // of the front against the reference set: summary tables, best marks, Friedman's test
  front,    // a fact of the front itself: summaries and boxplots
  gap,      // a gap to a bound of the makespan: the gap table
};

// What a run's indicators are computed from.
struct IndicatorInputs {
  std::span<const Point2D> front;  // as read: (objective 0, objective 1) of the study's pair
  std::optional<Point2D> best;     // the front's ideal point; none for an empty front
  // Which of the two is the makespan, whose bounds the gaps are to; none without a makespan.
  std::optional<int> makespan_position = 0;
  // The front and the reference set normalised by the instance's bounds; `normalised` is false
  // when the instance has no bounds (no point at all).
  bool normalised = false;
  std::span<const Point2D> normalised_front;
  std::span<const Point2D> normalised_reference;
  double hv_reference = 1.1;  // the hypervolume's reference point, both objectives
  // The published bounds, for an instance whose processing times are those of ta001 .. ta120.
  const TaillardEntry* taillard = nullptr;
  // The instance's lower bound on the makespan: Taillard's bound computed from its data, or the
  // published one where that is higher; none when the instance's data could not be read.
  std::optional<double> lower_bound;
};

std::optional<double> hypervolume_value(const IndicatorInputs& run);
std::optional<double> igd_plus_value(const IndicatorInputs& run);
std::optional<double> additive_epsilon_value(const IndicatorInputs& run);
std::optional<double> point_count(const IndicatorInputs& run);
std::optional<double> best_first_value(const IndicatorInputs& run);
std::optional<double> best_second_value(const IndicatorInputs& run);
std::optional<double> gap_to_best_known(const IndicatorInputs& run);
std::optional<double> gap_to_lower_bound(const IndicatorInputs& run);

// Whether an indicator's axis may go below 0.
enum class Sign { any, never_negative };

struct IndicatorInfo {
  // The column and file name, and its label; for the best values of the two objectives,
  // best_0 and best_1, which a report names after its pair (indicator_name, indicator_label).
  std::string_view name;
  std::string_view label;  // as tables, captions and pictures name it (UTF-8)
  std::string_view latex;  // the label typeset by LaTeX in text mode
  Better better;
  IndicatorUse use;
  Sign sign;  // never_negative: the pictures' axes start at 0
  // None where it has no value; a value that is not finite is taken as none.
  std::optional<double> (*value)(const IndicatorInputs&);
};

inline constexpr std::array<IndicatorInfo, 8> indicator_list{{
    {"hypervolume", "HV", "HV", Better::higher, IndicatorUse::quality, Sign::never_negative,
     hypervolume_value},
    {"igd_plus", "IGD+", "IGD$^+$", Better::lower, IndicatorUse::quality, Sign::never_negative,
     igd_plus_value},
    {"epsilon_additive", "Iε+", "$I_{\\epsilon+}$", Better::lower, IndicatorUse::quality, Sign::any,
     additive_epsilon_value},
    {"points", "points", "points", Better::neither, IndicatorUse::front, Sign::never_negative,
     point_count},
    {"best_0", "best 0", "best 0", Better::lower, IndicatorUse::front, Sign::any, best_first_value},
    {"best_1", "best 1", "best 1", Better::lower, IndicatorUse::front, Sign::never_negative,
     best_second_value},
    {"gap_best_known_percent", "gap to the best-known makespan (%)",
     "gap to the best-known makespan (\\%)", Better::lower, IndicatorUse::gap, Sign::any,
     gap_to_best_known},
    {"gap_lower_bound_percent", "gap to the lower bound (%)", "gap to the lower bound (\\%)",
     Better::lower, IndicatorUse::gap, Sign::never_negative, gap_to_lower_bound},
}};
inline constexpr std::size_t indicator_count = indicator_list.size();

// The position of the indicator called `name` in indicator_list; a name not in it does not
// compile where the position is a constant.
constexpr std::size_t indicator_position(std::string_view name) {
  for (std::size_t i = 0; i < indicator_count; ++i) {
    if (indicator_list[i].name == name) return i;
  }
  throw "no indicator of this name";
}

// The positions of the indicators of one use, in table order.
template <IndicatorUse use>
inline constexpr auto indicators_of_use = [] {
  constexpr std::size_t count = [] {
    std::size_t n = 0;
    for (const IndicatorInfo& info : indicator_list) n += info.use == use ? 1 : 0;
    return n;
  }();
  std::array<std::size_t, count> positions{};
  std::size_t next = 0;
  for (std::size_t i = 0; i < indicator_count; ++i) {
    if (indicator_list[i].use == use) positions[next++] = i;
  }
  return positions;
}();

inline constexpr auto quality_indicators = indicators_of_use<IndicatorUse::quality>;

// The position of the indicator called `name`, or none.
std::optional<std::size_t> indicator_index(std::string_view name);

// The indicator's name in a report of `objectives`: its own, but best_<objective> for the best
// values, best_makespan and best_tardiness for the default pair.
std::string indicator_name(std::size_t indicator, const ObjectivePair& objectives);

// Its label and its label for LaTeX in the same report: best <objective> for the best values
// ("best makespan", "best tardiness", "best total flowtime").
std::string indicator_label(std::size_t indicator, const ObjectivePair& objectives);
std::string indicator_latex(std::size_t indicator, const ObjectivePair& objectives);

}  // namespace karvo
