/*
 * Prints the study as fixed-width text tables. Column widths are worked out from the longest label
 * or name before any row is printed, and names are measured in the terminal_text form in which
 * they are shown, so the columns line up. Instance i of the study goes with
 * analysis.references[i], and configuration c has the same index in the cells, counts and
 * rankings. Left or right alignment stays set on the stream from one row to the next, while each
 * setw holds for a single item.
 */
#include "study/terminal_report.hpp"

#include <algorithm>
#include <iomanip>

#include "study/cell_text.hpp"
#include "study/text_escaping.hpp"

namespace karvo {

namespace {

std::string point_text(const Point2D& point) {
  return format_number(point.x, 12) + ", " + format_number(point.y, 12);
}

// The widths of the tables' columns: wide enough that the longest name keeps two blanks after it.
struct ColumnWidths {
  // These are the least widths; longer names only widen them.
  int instance = 14;
  int configuration = 24;
};

// With width 14, a name of 10 characters keeps 14 and one of 20 gives 22.
int at_least(int width, std::string_view shown) {
  return std::max(width, static_cast<int>(shown.size()) + 2);
}

ColumnWidths column_widths(const Study& study, const StudyAnalysis& analysis) {
  ColumnWidths widths;
  for (const InstanceReference& reference : analysis.references) {
    widths.instance = at_least(widths.instance, terminal_text(instance_label(reference)));
  }
  for (const std::string& configuration : study.configurations) {
    widths.configuration = at_least(widths.configuration, terminal_text(configuration));
  }
  return widths;
}

void write_configuration_row(std::ostream& out, const Study& study, const ColumnWidths& widths,
                             std::string_view first) {
  // std::left stays in force after this row, and the rows printed below it by format_study_report
  // rely on that.
  out << std::left << std::setw(widths.instance) << first;
  for (const std::string& configuration : study.configurations)
    out << std::setw(widths.configuration) << terminal_text(configuration);
  out << '\n';
}

// An objective in the table's header.
std::string abbreviation(Objective objective) {
  // There is no default case, so a compiler that checks switches over enums can point out an
  // objective without a heading; the "?" covers a value outside the enumerators.
  switch (objective) {
    case Objective::makespan:
      return "makespan";
    case Objective::total_flowtime:
      return "flowtime";
    case Objective::maximum_tardiness:
      return "tard.";
    case Objective::total_tardiness:
      return "tot. tard.";
    case Objective::total_weighted_tardiness:
      return "w. tard.";
  }
  return "?";
}

}  // namespace

// Prints one row per instance with the source of its reference set, the number of points, the
// ideal and nadir points and the lower bound. As an example of the scaling, an ideal of 1000 and a
// nadir of 1500 turn the value 1100 into 0.2.
void format_bounds_table(std::ostream& out, const Study& study, const StudyAnalysis& analysis,
                         const StudyOptions& options) {
  out << "Normalisation per instance: (value - ideal) / (nadir - ideal) of the reference set"
      << (options.bounds_file.empty() ? ""
                                      : " or of " + terminal_text(options.bounds_file.string()) +
                                            " where it has the instance")
      << "; hypervolume reference point (" << format_number(options.hv_reference, 6) << ", "
      << format_number(options.hv_reference, 6) << ") in normalised units.\n";
  const int instance_width = column_widths(study, analysis).instance;
  int source_width = 22;
  for (const InstanceReference& reference : analysis.references) {
    // Each file name is measured with the " *" mark even if its row goes without, so a marked row
    // still fits. "union of fronts *" has 17 characters and fits the starting 22.
    source_width =
        at_least(source_width, terminal_text(reference.reference_file.filename().string()) + " *");
  }
  // The 7 added to the pair's length is for the five letters of "ideal" or "nadir" and two blanks.
  // " (makespan, flowtime)" has 21 characters, which makes the column 28 wide.
  const std::string pair =
      " (" + abbreviation(study.objectives[0]) + ", " + abbreviation(study.objectives[1]) + ")";
  // Wide enough for the heads of the pair, 24 for the default one's.
  const int point_width = std::max<int>(24, static_cast<int>(pair.size()) + 7);
  out << std::left << std::setw(instance_width) << "instance" << std::setw(source_width)
      << "reference set" << std::right << std::setw(7) << "points" << std::setw(point_width)
      << "ideal" + pair << std::setw(point_width) << "nadir" + pair << std::setw(13)
      << "lower bound" << '\n';
  for (std::size_t i = 0; i < study.instances.size(); ++i) {
    const InstanceReference& reference = analysis.references[i];
    std::string source = reference.reference_file.empty()
                             ? "union of fronts"
                             : reference.reference_file.filename().string();
    // Marks a row whose bounds came from the bounds file; the line under the table explains the
    // star.
    if (reference.bounds_from_file) source += " *";
    out << std::left << std::setw(instance_width) << terminal_text(instance_label(reference))
        << std::setw(source_width) << terminal_text(source) << std::right << std::setw(7)
        << reference.reference_set.size();
    // An instance may have no bounds; dashes of the same width keep the lower bound in its column.
    if (reference.bounds) {
      out << std::setw(point_width) << point_text(reference.bounds->ideal) << std::setw(point_width)
          << point_text(reference.bounds->nadir);
    } else {
      out << std::setw(point_width) << "-" << std::setw(point_width) << "-";
    }
    out << std::setw(13) << (reference.lower_bound ? std::to_string(*reference.lower_bound) : "-")
        << '\n';
  }
  if (!options.bounds_file.empty())
    out << "*: bounds of " << terminal_text(options.bounds_file.string()) << '\n';
}

void format_study_report(std::ostream& out, const Study& study, const StudyAnalysis& analysis,
                         const StudyOptions& options) {
  // study.folders counts the imported configurations along with the results folders. The
  // subtraction is unsigned, so results_folder_count must not exceed the size.
  const std::size_t imported = study.folders.size() - study.results_folder_count;
  out << "Study: " << study.results_folder_count << " results folder"
      << (study.results_folder_count == 1 ? "" : "s");
  if (imported > 0) {
    out << " and " << imported << " imported configuration" << (imported == 1 ? "" : "s");
  }
  out << ", " << study.runs.size() << " runs, " << study.instances.size() << " instances, "
      << study.configurations.size() << " configurations\n";
  for (const std::string& line : analysis.completeness) out << line << '\n';
  for (const std::string& line : study_facts(study)) out << terminal_text(line) << '\n';
  out << '\n';
  format_bounds_table(out, study, analysis, options);
  if (any_uncertain(analysis)) out << uncertain_note << '\n';
  const ColumnWidths widths = column_widths(study, analysis);
  for (const std::size_t indicator : quality_indicators) {
    out << "\n"
        << indicator_name(indicator, study.objectives) << " ("
        << better_text(indicator_list[indicator].better)
        << "), median (IQR); * best, = not significantly different from the best (Wilcoxon "
           "rank-sum, Holm, 5%)\n";
    write_configuration_row(out, study, widths, "instance");
    for (std::size_t i = 0; i < study.instances.size(); ++i) {
      out << std::setw(widths.instance) << terminal_text(instance_label(analysis.references[i]));
      for (std::size_t c = 0; c < study.configurations.size(); ++c) {
        const Cell cell = cell_of(analysis, i, c, indicator);
        // The star takes precedence: a cell that is both best and tied shows only " *".
        out << std::setw(widths.configuration)
            << (cell.text + (cell.best ? " *" : (cell.tied ? " =" : "")));
      }
      out << '\n';
    }
    // A null result means there are no counts for this indicator, and both the row and its caption
    // are left out.
    if (const WinTieLoss* counts = win_tie_loss_of(analysis, indicator)) {
      out << std::setw(widths.instance) << "+ / = / -";
      for (std::size_t c = 0; c < study.configurations.size(); ++c) {
        out << std::setw(widths.configuration) << win_tie_loss_text(*counts, c);
      }
      out << '\n' << win_tie_loss_caption(study, *counts) << '\n';
    }
  }
  // The gaps are of the makespan, to its bounds: none for a pair without it.
  if (makespan_position(study)) {
    out << '\n' << gap_caption << '\n';
    write_configuration_row(out, study, widths, "instance");
    for (std::size_t i = 0; i < study.instances.size(); ++i) {
      out << std::setw(widths.instance) << terminal_text(instance_label(analysis.references[i]));
      for (std::size_t c = 0; c < study.configurations.size(); ++c) {
        out << std::setw(widths.configuration) << gap_text(study, analysis, i, c);
      }
      out << '\n';
    }
  }
  // Ends the left alignment that the table rows left set on the stream.
  out << std::right;
  for (const std::string& note : study_notes(study, analysis)) out << '\n' << note << '\n';
  for (const RankingTest& ranking : analysis.rankings) {
    out << "\nFriedman test on the per-instance medians of "
        << indicator_name(ranking.indicator, study.objectives) << " (" << ranking.instances.size()
        << " instances): chi-squared " << format_number(ranking.test.statistic, 6) << ", df "
        << ranking.test.degrees_of_freedom << ", p " << format_number(ranking.test.p_value, 4)
        << "\n";
    for (std::size_t c = 0; c < study.configurations.size(); ++c) {
      out << "  " << std::left << std::setw(widths.configuration)
          << terminal_text(study.configurations[c]) << std::right << " mean rank "
          << format_number(ranking.test.mean_ranks[c], 4);
      // The best configuration has no p value against itself. The others show theirs, raw and
      // Holm-adjusted, even when marked as tied with it.
      if (c == ranking.best) {
        out << "  (best)";
      } else {
        if (ranking.is_best[c]) out << "  (best, tied)";
        out << "  p vs best " << format_number(ranking.p_vs_best[c], 4) << ", Holm "
            << format_number(ranking.holm_vs_best[c], 4);
      }
      out << '\n';
    }
  }
}

}  // namespace karvo
