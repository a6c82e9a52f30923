#include "study/latex_markdown_tables.hpp"

#include <sstream>

#include "study/cell_text.hpp"
#include "study/text_escaping.hpp"

namespace karvo {

namespace {

// The head of a tabular after \toprule, then one row per instance, its cells as `cell(instance,
// configuration)` writes them.
template <typename CellText>
void latex_rows(std::ostream& out, const Study& study, const StudyAnalysis& analysis,
                CellText cell) {
  out << "Instance";
  for (const std::string& configuration : study.configurations)
    out << " & " << latex_text(configuration);
  out << " \\\\\n\\midrule\n";
  for (std::size_t i = 0; i < study.instances.size(); ++i) {
    out << latex_text(instance_label(analysis.references[i]));
    for (std::size_t c = 0; c < study.configurations.size(); ++c) out << " & " << cell(i, c);
    out << " \\\\\n";
  }
}

}  // namespace

std::string latex_table(const Study& study, const StudyAnalysis& analysis, std::size_t indicator) {
  std::ostringstream out;
  const std::string name = latex_text(indicator_list[indicator].name);
  out << "% " << indicator_list[indicator].name
      << ", written by karvo_report; needs \\usepackage{booktabs}\n"
      << "\\begin{table}\n\\centering\n\\caption{Median (IQR) of " << name << " ("
      << better_text(indicator_list[indicator].better)
      << "); best in bold, $^\\dagger$: not significantly different from the best "
         "(Wilcoxon rank-sum, Holm, 5\\%).}\n"
      << "\\begin{tabular}{l" << std::string(study.configurations.size(), 'r') << "}\n\\toprule\n";
  latex_rows(out, study, analysis, [&](std::size_t i, std::size_t c) {
    const Cell cell = cell_of(analysis, i, c, indicator);
    return (cell.best ? "\\textbf{" + cell.text + "}" : cell.text) +
           (cell.tied ? "$^\\dagger$" : "");
  });
  const WinTieLoss* counts = win_tie_loss_of(analysis, indicator);
  if (counts != nullptr) {
    out << "\\midrule\n+ / = / $-$";
    for (std::size_t c = 0; c < study.configurations.size(); ++c) {
      out << " & " << latex_text(win_tie_loss_text(*counts, c));
    }
    out << " \\\\\n";
  }
  out << "\\bottomrule\n\\end{tabular}\n";
  if (counts != nullptr) {
    out << "\\par\\smallskip\\footnotesize " << latex_text(win_tie_loss_caption(study, *counts))
        << '\n';
  }
  if (any_uncertain(analysis)) out << "\\par\\smallskip\\footnotesize " << uncertain_note << '\n';
  out << "\\end{table}\n";
  return out.str();
}

std::string latex_gap_table(const Study& study, const StudyAnalysis& analysis) {
  std::ostringstream out;
  out << "% The gaps, written by karvo_report; needs \\usepackage{booktabs}\n"
      << "\\begin{table}\n\\centering\n\\caption{" << latex_text(std::string(gap_caption))
      << ".}\n\\begin{tabular}{l" << std::string(study.configurations.size(), 'r')
      << "}\n\\toprule\n";
  latex_rows(out, study, analysis,
             [&](std::size_t i, std::size_t c) { return latex_text(gap_text(analysis, i, c)); });
  out << "\\bottomrule\n\\end{tabular}\n\\end{table}\n";
  return out.str();
}

std::string markdown_table(const Study& study, const StudyAnalysis& analysis,
                           std::size_t indicator) {
  std::ostringstream out;
  out << "**" << indicator_list[indicator].name << "** ("
      << better_text(indicator_list[indicator].better)
      << "), median (IQR); best in bold, † not significantly different from the best "
         "(Wilcoxon rank-sum, Holm, 5%)\n\n| instance |";
  for (const std::string& configuration : study.configurations)
    out << ' ' << markdown_text(configuration) << " |";
  out << "\n|---|";
  for (std::size_t c = 0; c < study.configurations.size(); ++c) out << "---:|";
  out << '\n';
  for (std::size_t i = 0; i < study.instances.size(); ++i) {
    out << "| " << markdown_text(instance_label(analysis.references[i])) << " |";
    for (std::size_t c = 0; c < study.configurations.size(); ++c) {
      const Cell cell = cell_of(analysis, i, c, indicator);
      out << ' ' << (cell.best ? "**" + cell.text + "**" : cell.text) << (cell.tied ? " †" : "")
          << " |";
    }
    out << '\n';
  }
  if (const WinTieLoss* counts = win_tie_loss_of(analysis, indicator)) {
    out << "| + / = / - |";
    for (std::size_t c = 0; c < study.configurations.size(); ++c) {
      out << ' ' << win_tie_loss_text(*counts, c) << " |";
    }
    out << "\n\n" << markdown_text(win_tie_loss_caption(study, *counts)) << '\n';
  }
  if (any_uncertain(analysis)) out << '\n' << uncertain_note << '\n';
  return out.str();
}

}  // namespace karvo
