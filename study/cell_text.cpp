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
  return 0;
}

}  // namespace

std::string format_number(double value, int significant) {
  if (std::isnan(value)) return "NA";
  if (std::isinf(value)) return value > 0 ? "Inf" : "-Inf";
  char text[64];
  std::snprintf(text, sizeof text, "%.*g", significant, value);
  return text;
}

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
  Cell cell{format_number(summary->summary.median, 4) + " (" +
            format_number(summary->summary.interquartile_range(), 2) + ")"};
  const BestMarks& marks = analysis.marks[instance][quality_position(indicator)];
  cell.best = marks.is_best[configuration];
  cell.tied = !cell.best && marks.tied_with_best[configuration];
  return cell;
}

const char* better_text(Better better) {
  return better == Better::higher ? "higher is better"
                                  : (better == Better::lower ? "lower is better" : "");
}

const WinTieLoss* win_tie_loss_of(const StudyAnalysis& analysis, std::size_t indicator) {
  for (const WinTieLoss& counts : analysis.win_tie_loss) {
    if (counts.indicator == indicator) return &counts;
  }
  return nullptr;
}

std::string win_tie_loss_text(const WinTieLoss& counts, std::size_t configuration) {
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
         (counts.chosen ? " (--control)" : " (the best mean rank)") +
         " (Wilcoxon rank-sum, Holm, 5%)";
}

std::string gap_text(const StudyAnalysis& analysis, std::size_t instance,
                     std::size_t configuration) {
  const CellSummary* best =
      find_summary(analysis, instance, configuration, indicator_position("best_makespan"));
  if (best == nullptr) return "-";
  std::string text = format_number(best->summary.median, 8);
  for (const std::string_view gap : {"gap_lower_bound_percent", "gap_best_known_percent"}) {
    const CellSummary* cell =
        find_summary(analysis, instance, configuration, indicator_position(gap));
    text += ' ';
    text += cell != nullptr ? format_number(cell->summary.median, 3) + "%" : "-";
  }
  return text;
}

std::vector<std::string> study_notes(const StudyAnalysis& analysis) {
  std::vector<std::string> notes;
  for (const InstanceReference& reference : analysis.references) {
    if (reference.dominated_by_study) {
      notes.push_back(terminal_text(reference.instance) + ": the given reference set " +
                      terminal_text(reference.reference_file.string()) +
                      " is dominated by the study's fronts (some study point is better in both "
                      "objectives than one of its points).");
    }
  }
  if (analysis.too_few_replications) {
    notes.push_back("Fewer than two replications: no rank-sum test for those samples.");
  }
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
