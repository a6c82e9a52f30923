#include "study/latex_markdown_tables.hpp"

#include <algorithm>
#include <sstream>
#include <vector>

#include "study/cell_text.hpp"
#include "study/text_escaping.hpp"

namespace karvo {

namespace {

// The text width of the article class at 10 pt, and the widths a table's text takes there,
// estimated on the wide side: 7.5 pt a capital letter or a %, 5 pt any other character (a digit
// is 5 pt, most small letters less), 6 pt of space on either side of a column.
constexpr double article_text_width = 345.0;
constexpr double column_separation = 12.0;

double text_width(std::string_view text) {
  double width = 0.0;
  for (const char c : text) {
    if ((c & 0xC0) == 0x80) continue;  // within a character of several bytes
    width += (c >= 'A' && c <= 'Z') || c == '%' ? 7.5 : 5.0;
  }
  return width;
}

// The configurations in consecutive parts, each part's columns (with their separations) at most
// `capacity` wide; a configuration wider than that is a part of its own.
std::vector<std::vector<std::size_t>> fill_parts(const std::vector<double>& widths,
                                                 double capacity) {
  std::vector<std::vector<std::size_t>> parts(1);
  double used = 0.0;
  for (std::size_t c = 0; c < widths.size(); ++c) {
    const double width = widths[c] + column_separation;
    if (!parts.back().empty() && used + width > capacity) {
      parts.emplace_back();
      used = 0.0;
    }
    parts.back().push_back(c);
    used += width;
  }
  return parts;
}

// The configurations in as few consecutive parts as fit the article's text width beside the
// first column, and in that many parts as even in width as they can be: filled up to the
// narrowest width of consecutive columns that still needs no more parts.
std::vector<std::vector<std::size_t>> configuration_parts(const std::vector<double>& widths,
                                                          double first_width) {
  const double capacity = article_text_width - first_width - column_separation;
  const std::size_t fewest = fill_parts(widths, capacity).size();
  std::vector<double> candidates;
  for (std::size_t a = 0; a < widths.size(); ++a) {
    double sum = 0.0;
    for (std::size_t b = a; b < widths.size(); ++b) {
      sum += widths[b] + column_separation;
      candidates.push_back(sum);
    }
  }
  std::sort(candidates.begin(), candidates.end());
  for (const double candidate : candidates) {
    if (candidate <= capacity && fill_parts(widths, candidate).size() <= fewest) {
      return fill_parts(widths, candidate);
    }
  }
  return fill_parts(widths, capacity);
}

// The width of the instance column: its head and every instance's label.
double instance_column_width(const StudyAnalysis& analysis) {
  double width = text_width("Instance");
  for (const InstanceReference& reference : analysis.references) {
    width = std::max(width, text_width(instance_label(reference)));
  }
  return width;
}

std::string latex_table_head(std::string_view what, std::size_t parts) {
  std::string head = "% " + std::string(what) +
                     ", written by karvo_report; needs \\usepackage{booktabs} and "
                     "\\usepackage{graphicx}.\n";
  if (parts > 1) {
    head += "% In " + std::to_string(parts) +
            " tables of consecutive configurations, each as wide as an article's text at the\n"
            "% size of the text; a table still wider than the line is scaled down to it.\n";
  }
  return head;
}

// The caption of a table: `title` in the list of tables, `title` and `text` under it.
struct Caption {
  std::string title;
  std::string text;
};

// Adds a sentence to a caption.
void add_sentence(std::string& text, std::string_view sentence) {
  text += ' ';
  text += sentence;
  text += '.';
}

// One table float of part `part` of `parts`: the caption, the label (with the part's number from
// the second part on) and the tabular, scaled down to the line width only where it is wider (a
// long configuration name, a narrower column than an article's).
void write_table_float(std::ostream& out, const Caption& caption, const std::string& label,
                       std::size_t part, std::size_t parts, const std::string& tabular) {
  out << "\\begin{table}\n\\centering\n\\caption[" << caption.title << "]{" << caption.title << ". "
      << caption.text;
  if (parts > 1) out << " Part " << part + 1 << " of " << parts << ".";
  out << "}\n\\label{" << label;
  if (part > 0) out << '-' << part + 1;
  out << "}\n"
      << "\\sbox0{" << tabular << "}%\n"
      << "\\ifdim\\wd0>\\linewidth\\resizebox{\\linewidth}{!}{\\usebox0}\\else\\usebox0\\fi\n"
      << "\\end{table}\n";
}

}  // namespace

std::string latex_table(const Study& study, const StudyAnalysis& analysis, std::size_t indicator) {
  const std::size_t configurations = study.configurations.size();
  const WinTieLoss* counts = win_tie_loss_of(analysis, indicator);
  std::vector<double> widths(configurations);
  for (std::size_t c = 0; c < configurations; ++c) {
    widths[c] = text_width(study.configurations[c]);
    for (std::size_t i = 0; i < study.instances.size(); ++i) {
      const Cell cell = cell_of(analysis, i, c, indicator);
      widths[c] = std::max(widths[c], text_width(cell.text) + (cell.tied ? 5.0 : 0.0));
    }
    if (counts != nullptr) {
      widths[c] = std::max(widths[c], text_width(win_tie_loss_text(*counts, c)));
    }
  }
  const auto parts = configuration_parts(widths, instance_column_width(analysis));

  const std::string latex = indicator_latex(indicator, study.objectives);
  Caption caption{latex + " per instance and configuration",
                  "Median (IQR) over the runs of " + latex + " " +
                      latex_text(measure_text(analysis, indicator)) +
                      ", per instance (rows) and configuration (columns). Bold: the best "
                      "median; $^\\dagger$: not significantly different from it (" +
                      latex_text(marks_test_text) + ")."};
  if (counts != nullptr)
    add_sentence(caption.text, latex_text(win_tie_loss_caption(study, *counts)));
  if (any_uncertain(analysis)) add_sentence(caption.text, latex_text(uncertain_note));

  std::ostringstream out;
  out << latex_table_head(
      indicator_label(indicator, study.objectives) + " per instance and configuration",
      parts.size());
  for (std::size_t p = 0; p < parts.size(); ++p) {
    std::ostringstream tabular;
    tabular << "\\begin{tabular}{l" << std::string(parts[p].size(), 'r')
            << "}\n\\toprule\nInstance";
    for (const std::size_t c : parts[p]) tabular << " & " << latex_text(study.configurations[c]);
    tabular << " \\\\\n\\midrule\n";
    for (std::size_t i = 0; i < study.instances.size(); ++i) {
      tabular << latex_text(instance_label(analysis.references[i]));
      for (const std::size_t c : parts[p]) {
        const Cell cell = cell_of(analysis, i, c, indicator);
        tabular << " & " << (cell.best ? "\\textbf{" + cell.text + "}" : cell.text)
                << (cell.tied ? "$^\\dagger$" : "");
      }
      tabular << " \\\\\n";
    }
    if (counts != nullptr) {
      tabular << "\\midrule\n+ / = / $-$";
      for (const std::size_t c : parts[p]) {
        tabular << " & " << latex_text(win_tie_loss_text(*counts, c));
      }
      tabular << " \\\\\n";
    }
    tabular << "\\bottomrule\n\\end{tabular}";
    write_table_float(out, caption, "tab:" + indicator_name(indicator, study.objectives), p,
                      parts.size(), tabular.str());
  }
  return out.str();
}

std::string latex_gap_table(const Study& study, const StudyAnalysis& analysis) {
  const std::size_t configurations = study.configurations.size();
  std::vector<double> widths(configurations);
  for (std::size_t c = 0; c < configurations; ++c) {
    double figures = 2 * column_separation;
    for (std::size_t f = 0; f < gap_columns.size(); ++f) {
      double width = text_width(gap_columns[f]);
      for (std::size_t i = 0; i < study.instances.size(); ++i) {
        width = std::max(width, text_width(gap_cells(study, analysis, i, c)[f]));
      }
      figures += width;
    }
    widths[c] = std::max(text_width(study.configurations[c]), figures);
  }
  const auto parts = configuration_parts(widths, instance_column_width(analysis));
  Caption caption{"Best makespan and its gaps per instance and configuration",
                  latex_text(gap_caption) + "."};
  if (any_uncertain(analysis)) add_sentence(caption.text, latex_text(uncertain_note));

  std::ostringstream out;
  out << latex_table_head("The gaps per instance and configuration", parts.size());
  for (std::size_t p = 0; p < parts.size(); ++p) {
    std::ostringstream tabular;
    tabular << "\\begin{tabular}{l";
    for (std::size_t c = 0; c < parts[p].size(); ++c) tabular << "rrr";
    tabular << "}\n\\toprule\n";
    std::string rules;
    for (std::size_t c = 0; c < parts[p].size(); ++c) {
      tabular << " & \\multicolumn{3}{c}{" << latex_text(study.configurations[parts[p][c]]) << "}";
      rules +=
          "\\cmidrule(lr){" + std::to_string(2 + 3 * c) + "-" + std::to_string(4 + 3 * c) + "}";
    }
    tabular << " \\\\\n" << rules << "\nInstance";
    for (std::size_t c = 0; c < parts[p].size(); ++c) {
      for (const std::string_view column : gap_columns) tabular << " & " << latex_text(column);
    }
    tabular << " \\\\\n\\midrule\n";
    for (std::size_t i = 0; i < study.instances.size(); ++i) {
      tabular << latex_text(instance_label(analysis.references[i]));
      for (const std::size_t c : parts[p]) {
        for (const std::string& cell : gap_cells(study, analysis, i, c)) tabular << " & " << cell;
      }
      tabular << " \\\\\n";
    }
    tabular << "\\bottomrule\n\\end{tabular}";
    write_table_float(out, caption, "tab:gaps", p, parts.size(), tabular.str());
  }
  return out.str();
}

std::string markdown_table(const Study& study, const StudyAnalysis& analysis,
                           std::size_t indicator) {
  std::ostringstream out;
  out << "**" << markdown_text(indicator_label(indicator, study.objectives)) << "** "
      << markdown_text(measure_text(analysis, indicator))
      << ", median (IQR) over the runs; best in bold, † not significantly different from the "
         "best ("
      << markdown_text(marks_test_text) << ")\n\n| instance |";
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
