#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "study/study_analysis.hpp"

// The text every output format of the study report shares, before each escapes it by its own
// rule: numbers, instance labels, marked "median (IQR)" cells, gaps, wins, captions and notes.

namespace karvo {

// A number as the tables print it: `significant` significant digits, "NA" for no value,
// "Inf" for an infinite one.
std::string format_number(double value, int significant);

// Whether some instance's best-known makespan is one published copies disagree on, and what is
// said under a table that marks such an instance "(?)".
bool any_uncertain(const StudyAnalysis& analysis);
inline constexpr std::string_view uncertain_note =
    "(?): published copies disagree on the best-known makespan";

// The instance's name, with " (?)" when its best-known makespan is uncertain.
std::string instance_label(const InstanceReference& reference);

// A cell of a quality indicator's table: "median (IQR)" or "-", whether it is of the best median
// and whether it is not significantly different from the best.
struct Cell {
  std::string text;
  bool best = false;
  bool tied = false;
};
Cell cell_of(const StudyAnalysis& analysis, std::size_t instance, std::size_t configuration,
             std::size_t indicator);

// "higher is better", "lower is better", or nothing.
const char* better_text(Better better);

// What a quality indicator's table measures, after the indicator's label (not escaped): its
// direction, the normalisation of the fronts and, for the hypervolume, its reference point.
std::string measure_text(const StudyAnalysis& analysis, std::size_t indicator);

// The tests behind the marks of a quality indicator's table.
inline constexpr std::string_view marks_test_text =
    "two-sided Wilcoxon rank-sum test, Holm's correction over the pairs, 5%";

// The wins, ties and losses of `indicator` against the control; none when there are none.
const WinTieLoss* win_tie_loss_of(const StudyAnalysis& analysis, std::size_t indicator);
// "+3 =10 -2" of a configuration against the control, "control" for the control itself.
std::string win_tie_loss_text(const WinTieLoss& counts, std::size_t configuration);
// What the + / = / - row means, naming the control as the study labels it and how it was
// chosen (not escaped).
std::string win_tie_loss_caption(const Study& study, const WinTieLoss& counts);

// What a reader of the study must know beside its figures, one line each: its objectives when
// they are not the makespan and the maximum tardiness, and, when some folder's runs are timed
// or carried out again by another's counts, how each folder's runs end ("results/a: timed:
// n*m/2*t ms of CPU time per run, ...", "results/b: counted: 1000000 evaluations per run").
std::vector<std::string> study_facts(const Study& study);

// The three figures of a configuration on an instance in the gap table: the median best
// makespan, then its median gaps to the lower bound and to the best-known makespan in percent
// ("-" for each that is missing, and all three without a makespan in the pair), under the column
// heads gap_columns.
std::array<std::string, 3> gap_cells(const Study& study, const StudyAnalysis& analysis,
                                     std::size_t instance, std::size_t configuration);
inline constexpr std::array<std::string_view, 3> gap_columns{"best", "LB %", "BK %"};
// The three figures in one cell, separated by spaces, the gaps followed by "%".
std::string gap_text(const Study& study, const StudyAnalysis& analysis, std::size_t instance,
                     std::size_t configuration);
inline constexpr std::string_view gap_caption =
    "Best makespan per instance and configuration. best: the median over the runs of the best "
    "makespan of each front; LB % and BK %: the medians of its gaps to the lower bound of the "
    "instance's data (Taillard's) and to the best-known makespan (ta001..ta120 only), in percent";

// The notes every form of the report carries, names as the terminal shows them: dominated
// reference sets, configurations whose runs all get hypervolume 0, tests that cannot reach
// significance, no Friedman test.
std::vector<std::string> study_notes(const Study& study, const StudyAnalysis& analysis);

}  // namespace karvo
