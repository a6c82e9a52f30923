/*
 * Turns the results of a study's analysis into the short texts of its report: table cells,
 * captions, labels, facts and notes. The functions only read the study and the analysis, and what
 * has no value becomes "-" or a null pointer rather than an error. Numbers go through
 * format_number, so that rounding and the spelling of special values are the same throughout.
 * Instances, configurations and indicators are passed as positions, which index the study's and
 * the analysis's parallel lists directly and so have to come from the same study.
 */
#include "study/cell_text.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "study/text_escaping.hpp"

namespace karvo {

namespace {

// The position of `indicator` among the quality indicators (the marks are kept in that order).
std::size_t quality_position(std::size_t indicator) {
  for (std::size_t q = 0; q < quality_indicators.size(); ++q) {
    if (quality_indicators[q] == indicator) return q;
  }
  // An indicator outside the list also gets position 0, so callers pass only quality indicators.
  return 0;
}

}  // namespace

std::string format_number(double value, int significant) {
  if (std::isnan(value)) return "NA";
  if (std::isinf(value)) return value > 0 ? "Inf" : "-Inf";
  char text[64];
  // %g counts significant digits, drops trailing zeros and changes to an exponent for large
  // values: with 4 digits 0.81234 gives 0.8123 and 1234567 gives 1.235e+06.
  std::snprintf(text, sizeof text, "%.*g", significant, value);
  return text;
}

// Uses the same test as instance_label, so it is true exactly when at least one label of the
// analysis carries the " (?)" mark.
bool any_uncertain(const StudyAnalysis& analysis) {
  return std::any_of(analysis.references.begin(), analysis.references.end(),
                     [](const InstanceReference& reference) {
                       return reference.taillard != nullptr &&
                              reference.taillard->best_known_uncertain();
                     });
}

std::string instance_label(const InstanceReference& reference) {
  std::string label = reference.instance;
  if (reference.taillard != nullptr && reference.taillard->best_known_uncertain()) label += " (?)";
  return label;
}

Cell cell_of(const StudyAnalysis& analysis, std::size_t instance, std::size_t configuration,
             std::size_t indicator) {
  const CellSummary* summary = find_summary(analysis, instance, configuration, indicator);
  if (summary == nullptr) return {"-"};
  // The median has four digits and the interquartile range two: 0.81234 and 0.0123 give "0.8123
  // (0.012)".
  Cell cell{format_number(summary->summary.median, 4) + " (" +
            format_number(summary->summary.interquartile_range(), 2) + ")"};
  const BestMarks& marks = analysis.marks[instance][quality_position(indicator)];
  cell.best = marks.is_best[configuration];
  // The best configuration is never also marked as tied, so a cell carries at most one of the two
  // marks.
  cell.tied = !cell.best && marks.tied_with_best[configuration];
  return cell;
}

const char* better_text(Better better) {
  return better == Better::higher ? "higher is better"
                                  : (better == Better::lower ? "lower is better" : "");
}

std::string measure_text(const StudyAnalysis& analysis, std::size_t indicator) {
  // Without any reference both all_given and none_given are true; none_given is tested first
  // below, so the text then speaks of the union.
  const bool all_given =
      std::all_of(analysis.references.begin(), analysis.references.end(),
                  [](const InstanceReference& r) { return !r.reference_file.empty(); });
  const bool none_given =
      std::none_of(analysis.references.begin(), analysis.references.end(),
                   [](const InstanceReference& r) { return !r.reference_file.empty(); });
  std::string text =
      std::string("(") + better_text(indicator_list[indicator].better) +
      ") of the fronts normalised by the ideal and nadir points of each "
      "instance's reference set (" +
      (none_given ? "the non-dominated union of its fronts"
                  : (all_given ? "a given set" : "a given set, or the union of its fronts")) +
      ")";
  if (indicator == indicator_position("hypervolume")) {
    text += ", up to the reference point (" + format_number(analysis.hv_reference, 6) + ", " +
            format_number(analysis.hv_reference, 6) + ")";
  }
  return text;
}

// The pointer leads into the analysis and is valid only as long as its list is left unchanged;
// null means that the indicator has no counts.
const WinTieLoss* win_tie_loss_of(const StudyAnalysis& analysis, std::size_t indicator) {
  for (const WinTieLoss& counts : analysis.win_tie_loss) {
    if (counts.indicator == indicator) return &counts;
  }
  return nullptr;
}

std::string win_tie_loss_text(const WinTieLoss& counts, std::size_t configuration) {
  // The control is not compared with itself, so its own counts are not read. Another configuration
  // with counts 7, 2 and 1 gives "+7 =2 -1".
  if (configuration == counts.control) return "control";
  const std::array<int, 3>& c = counts.counts[configuration];
  std::ostringstream text;
  text << '+' << c[0] << " =" << c[1] << " -" << c[2];
  return text.str();
}

std::string win_tie_loss_caption(const Study& study, const WinTieLoss& counts) {
  return "+ / = / -: instances where the configuration is significantly better / not "
         "significantly different / significantly worse than " +
         study.configurations[counts.control] +
         (counts.chosen ? ", the chosen control" : ", the configuration of the best mean rank") +
         " (Wilcoxon rank-sum, Holm, 5%)";
}

std::array<std::string, 3> gap_cells(const Study& study, const StudyAnalysis& analysis,
                                     std::size_t instance, std::size_t configuration) {
  std::array<std::string, 3> cells{"-", "-", "-"};
  const std::optional<int> makespan = makespan_position(study);
  if (!makespan) return cells;
  // The order is fixed, since gap_text relies on it: the best makespan, from whichever of the two
  // objectives is the makespan, then the gaps to the lower bound and to the best known value.
  const std::size_t figures[3] = {indicator_position(*makespan == 0 ? "best_0" : "best_1"),
                                  indicator_position("gap_lower_bound_percent"),
                                  indicator_position("gap_best_known_percent")};
  for (std::size_t f = 0; f < 3; ++f) {
    const CellSummary* cell = find_summary(analysis, instance, configuration, figures[f]);
    // Eight digits print a whole makespan of up to eight figures without an exponent or rounding;
    // three are enough for the percentages.
    cells[f] = cell == nullptr ? "-" : format_number(cell->summary.median, f == 0 ? 8 : 3);
  }
  return cells;
}

std::string gap_text(const Study& study, const StudyAnalysis& analysis, std::size_t instance,
                     std::size_t configuration) {
  const std::array<std::string, 3> cells = gap_cells(study, analysis, instance, configuration);
  // Without a makespan there is nothing to relate the gaps to, so one "-" stands for all three. A
  // gap missing on its own keeps its place: "1278", "1.5" and "-" give "1278 1.5% -".
  if (cells[0] == "-") return "-";
  std::string text = cells[0];
  for (std::size_t f = 1; f < 3; ++f) text += ' ' + cells[f] + (cells[f] == "-" ? "" : "%");
  return text;
}

std::vector<std::string> study_facts(const Study& study) {
  std::vector<std::string> facts;
  if (study.objectives != default_objectives) {
    facts.push_back("Objectives: " + objective_name(study, 0) + " (x) and " +
                    objective_name(study, 1) + " (y).");
  }
  // One folder whose budget is not a plain counted one, or whose text contains " record ", is
  // enough to list the budgets of all folders that have one, the counted ones included. When every
  // budget is plainly counted, none is listed.
  const bool mixed = std::any_of(
      study.folder_budgets.begin(), study.folder_budgets.end(), [](const std::string& budget) {
        return !budget.empty() &&
               (!budget.starts_with("counted: ") || budget.find(" record ") != std::string::npos);
      });
  if (!mixed) return facts;
  for (std::size_t f = 0; f < study.folder_budgets.size(); ++f) {
    if (study.folder_budgets[f].empty()) continue;
    facts.push_back(study.folders[f].string() + ": " + study.folder_budgets[f]);
  }
  return facts;
}

std::vector<std::string> study_notes(const Study& study, const StudyAnalysis& analysis) {
  std::vector<std::string> notes;
  for (const InstanceReference& reference : analysis.references) {
    if (reference.dominated_by_study) {
      notes.push_back(terminal_text(reference.instance) + ": the given reference set " +
                      terminal_text(reference.reference_file.string()) +
                      " is dominated by the study's fronts (some study point is better in both "
                      "objectives than one of its points).");
    }
  }
  for (const auto& [instance, configuration] : analysis.zero_hypervolume) {
    const std::string point = format_number(analysis.hv_reference, 6);
    notes.push_back(terminal_text(study.instances[instance]) + ": every run of " +
                    terminal_text(study.configurations[configuration]) +
                    " gets hypervolume 0: no point of " +
                    "its fronts is better than the reference point (" + point + ", " + point +
                    ") in both normalised objectives: each lies beyond it, at least " +
                    format_number((analysis.hv_reference - 1.0) * 100.0, 6) +
                    "% of the reference set's range past its nadir in " + objective_name(study, 0) +
                    " or in " + objective_name(study, 1) + ". " +
                    std::string(indicator_list[indicator_position("igd_plus")].label) + " and " +
                    std::string(indicator_list[indicator_position("epsilon_additive")].label) +
                    " still tell such fronts apart.");
  }
  if (analysis.too_few_replications) {
    notes.push_back("Fewer than two replications: no rank-sum test for those samples.");
  }
  // Small samples have few possible rank orders: in an exact test 3 and 3 values allow 20, so the
  // smallest two-sided p is 2 / 20 = 0.1, and even fully separated samples stay above 5%.
  for (const auto& [sizes, p] : analysis.unreachable_significance) {
    notes.push_back("With " + std::to_string(sizes.first) + " and " + std::to_string(sizes.second) +
                    " replications no rank-sum test can reach 5%: the smallest two-sided p they "
                    "allow is " +
                    format_number(p, 3) + ", so no difference between such samples is marked.");
  }
  if (!analysis.no_ranking_reason.empty()) notes.push_back(analysis.no_ranking_reason);
  return notes;
}

}  // namespace karvo
