/*
 * Formats an analysed study as aligned text, CSV, LaTeX, Markdown and HTML. The statistics come
 * ready from the analysis; only the hypervolume of the reference set is worked out here. The
 * formats share helpers that give a median with its mark, the gaps, and the wins, ties and losses
 * against the control, so one result reads alike in all of them, and each format adds its own
 * escaping. Position i in study.instances must be the same instance as analysis.references[i], and
 * configurations are likewise addressed by their position in study.configurations. The page is put
 * together from the same pieces.
 */
#include "study/study_tables.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <sstream>

#include "core/diagnostics.hpp"
#include "study/csv_table.hpp"
#include "study/text_escaping.hpp"

namespace karvo {

namespace {

// A missing value and a NaN both end up as NA, the latter through format_number. Ten significant
// digits are kept, so 1234.5678912 is written as 1234.567891. A plain double converts to the
// optional, which lets callers pass either.
std::string csv_number(const std::optional<double>& value) {
  return value ? format_number(*value, 10) : "NA";
}

// Exactly, so that bounds.csv read back gives the same bounds.
std::string exact_number(double value) {
  // Seventeen significant digits are enough for a finite IEEE double to be read back unchanged;
  // 0.1 comes out as 0.10000000000000001.
  return format_number(value, 17);
}

// Works character by character, so the ampersand of an added entity is not escaped again. The
// double quote is covered because results also go into attribute values, which this code puts in
// double quotes; a single-quoted attribute would need more.
std::string html_escape(std::string_view text) {
  std::string escaped;
  for (const char c : printable(text)) {
    if (c == '&')
      escaped += "&amp;";
    else if (c == '<')
      escaped += "&lt;";
    else if (c == '>')
      escaped += "&gt;";
    else if (c == '"')
      escaped += "&quot;";
    else
      escaped += c;
  }
  return escaped;
}

// A name in a Markdown table cell: shown as the messages show it, '|' escaped.
std::string markdown_text(std::string_view text) {
  std::string escaped;
  for (const char c : printable(text)) {
    // A raw bar would end the cell, and a name such as *a* would be shown in italics, so the
    // emphasis marks, the backtick and the backslash itself are escaped as well.
    if (c == '|' || c == '*' || c == '_' || c == '`' || c == '\\') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

// An id for HTML anchors: letters, digits, '-' and '_' kept, anything else as its code.
std::string html_id(std::string_view prefix, std::string_view text) {
  std::string id(prefix);
  for (const char c : text) {
    // std::isalnum is undefined for negative values other than EOF, and a plain char can be
    // negative, hence the cast.
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || c == '-' || c == '_') {
      id += c;
    } else {
      // The dot is not among the kept characters, so it is coded too and different names keep
      // different ids: "a b" gives a.20b, while "a.20b" gives a.2e20b. The dot, two hex digits and
      // the terminator take four of the eight bytes.
      char code[8];
      std::snprintf(code, sizeof code, ".%02x", byte);
      id += code;
    }
  }
  return id;
}

// Tests the same condition as instance_label, so the two must change together, or the note and the
// marks it explains would disagree. An instance without a taillard entry counts as certain.
bool any_uncertain(const StudyAnalysis& analysis) {
  return std::any_of(analysis.references.begin(), analysis.references.end(),
                     [](const InstanceReference& reference) {
                       return reference.taillard != nullptr &&
                              reference.taillard->best_known_uncertain();
                     });
}

// Said under a table whose instances include one marked "(?)".
constexpr std::string_view uncertain_note =
    "(?): published copies disagree on the best-known makespan";

// This label is for readers only. Anchors, CSV rows and the matching of figures use the bare
// instance name, so the mark does not become part of a key.
std::string instance_label(const InstanceReference& reference) {
  std::string label = reference.instance;
  if (reference.taillard != nullptr && reference.taillard->best_known_uncertain()) label += " (?)";
  return label;
}

// The position of `indicator` among the quality indicators (the marks are kept in that order).
std::size_t quality_position(std::size_t indicator) {
  // Turns a position in indicator_list into one in quality_indicators: were the latter {2, 5, 7},
  // indicator 5 would give 1. The caller must pass a quality indicator.
  for (std::size_t q = 0; q < quality_indicators.size(); ++q) {
    if (quality_indicators[q] == indicator) return q;
  }
  return 0;
}

// One table entry, independent of the output format; each format draws the two marks in its own
// way. cell_of sets at most one of them.
struct Cell {
  std::string text;  // "median (IQR)" or "-"
  bool best = false;
  bool tied = false;
};

// Combines the summary with the marks, which are kept by instance, then quality indicator, then
// configuration. A median of 0.81237 with an IQR of 0.0234 gives "0.8124 (0.023)". With two digits
// an IQR of 130 appears as 1.3e+02.
Cell cell_of(const StudyAnalysis& analysis, std::size_t instance, std::size_t configuration,
             std::size_t indicator) {
  const CellSummary* summary = find_summary(analysis, instance, configuration, indicator);
  // There is no summary for this combination, so the marks are not consulted and the dash carries
  // neither of them.
  if (summary == nullptr) return {"-"};
  Cell cell{format_number(summary->summary.median, 4) + " (" +
            format_number(summary->summary.interquartile_range(), 2) + ")"};
  const BestMarks& marks = analysis.marks[instance][quality_position(indicator)];
  cell.best = marks.is_best[configuration];
  // Best takes precedence: a configuration flagged as both is shown only as best.
  cell.tied = !cell.best && marks.tied_with_best[configuration];
  return cell;
}

// An indicator with neither direction gives an empty text and not a null pointer, so the result
// can be streamed or joined without a check.
const char* better_text(Better better) {
  return better == Better::higher ? "higher is better"
                                  : (better == Better::lower ? "lower is better" : "");
}

// Null means there are no counts for this indicator, and the tables then leave out the row and its
// caption. The pointer refers into the analysis and is valid only as long as that is.
const WinTieLoss* win_tie_loss_of(const StudyAnalysis& analysis, std::size_t indicator) {
  for (const WinTieLoss& counts : analysis.win_tie_loss) {
    if (counts.indicator == indicator) return &counts;
  }
  return nullptr;
}

// "+3 =10 -2" of a configuration against the control, "control" for the control itself.
std::string win_tie_loss_text(const WinTieLoss& counts, std::size_t configuration) {
  if (configuration == counts.control) return "control";
  // The three counts are wins, ties and losses, in that order; win_tie_loss_csv relies on the same
  // order for its columns.
  const std::array<int, 3>& c = counts.counts[configuration];
  std::ostringstream text;
  text << '+' << c[0] << " =" << c[1] << " -" << c[2];
  return text.str();
}

// Names the control and tells whether it was chosen with an option or taken for its mean rank. The
// configuration name goes in as it is, so the LaTeX, Markdown and HTML tables escape the whole
// caption.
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
  // Without a best makespan the gaps have nothing to stand beside, so a single dash fills the
  // whole cell.
  if (best == nullptr) return "-";
  std::string text = format_number(best->summary.median, 8);
  for (const std::string_view gap : {"gap_lower_bound_percent", "gap_best_known_percent"}) {
    // Each gap can be missing on its own and then leaves a dash in its place, so the second figure
    // still reads as the gap to the best-known makespan: "1297 5.28% -".
    const CellSummary* cell =
        find_summary(analysis, instance, configuration, indicator_position(gap));
    text += ' ';
    text += cell != nullptr ? format_number(cell->summary.median, 3) + "%" : "-";
  }
  return text;
}

// Shared by the text, LaTeX and HTML gap tables. The HTML table prints it unescaped, so it must
// stay free of angle brackets and ampersands.
constexpr std::string_view gap_caption =
    "best makespan, median; gap to the lower bound of the instance's data and to the best-known "
    "makespan (ta001..ta120 only), medians, in percent";

// Built as one string because std::setw pads only the next item inserted, and the pair has to be
// aligned as one column. Twelve digits keep large whole numbers readable: 1234567 is printed in
// full, where six digits would give 1.23457e+06.
std::string point_text(const Point2D& point) {
  return format_number(point.x, 12) + ", " + format_number(point.y, 12);
}

// Serves both the text report and the page, and only shows bounds the analysis has settled. As an
// example of the rule it prints, an ideal of 100 and a nadir of 300 turn a value of 150 into (150
// - 100) / (300 - 100) = 0.25.
void write_bounds(std::ostream& out, const Study& study, const StudyAnalysis& analysis,
                  const StudyOptions& options) {
  out << "Normalisation per instance: (value - ideal) / (nadir - ideal) of the reference set"
      << (options.bounds_file.empty()
              ? ""
              : " or of " + printable(options.bounds_file.string()) + " where it has the instance")
      << "; hypervolume reference point (" << format_number(options.hv_reference, 6) << ", "
      << format_number(options.hv_reference, 6) << ") in normalised units.\n";
  // These widths must match those of the rows below. std::left and std::right stay in force until
  // changed, while std::setw holds for one item, so it is repeated for each column.
  out << std::left << std::setw(14) << "instance" << std::setw(22) << "reference set" << std::right
      << std::setw(7) << "points" << std::setw(24) << "ideal (makespan, tard.)" << std::setw(24)
      << "nadir (makespan, tard.)" << std::setw(13) << "lower bound" << '\n';
  for (std::size_t i = 0; i < study.instances.size(); ++i) {
    const InstanceReference& reference = analysis.references[i];
    std::string source = reference.reference_file.empty()
                             ? "union of fronts"
                             : reference.reference_file.filename().string();
    // The star speaks of the bounds, not of the reference set named in the same column: a union of
    // fronts can carry it too. The line after the table explains it.
    if (reference.bounds_from_file) source += " *";
    out << std::left << std::setw(14) << printable(instance_label(reference)) << std::setw(22)
        << printable(source) << std::right << std::setw(7) << reference.reference_set.size();
    // An instance without bounds still fills both columns, which keeps its lower bound under the
    // right heading.
    if (reference.bounds) {
      out << std::setw(24) << point_text(reference.bounds->ideal) << std::setw(24)
          << point_text(reference.bounds->nadir);
    } else {
      out << std::setw(24) << "-" << std::setw(24) << "-";
    }
    out << std::setw(13) << (reference.lower_bound ? std::to_string(*reference.lower_bound) : "-")
        << '\n';
  }
  if (!options.bounds_file.empty())
    out << "*: bounds of " << printable(options.bounds_file.string()) << '\n';
}

// The notes every form of the report carries: dominated reference sets, tests that cannot
// reach significance, no Friedman test.
std::vector<std::string> study_notes(const StudyAnalysis& analysis) {
  std::vector<std::string> notes;
  for (const InstanceReference& reference : analysis.references) {
    if (reference.dominated_by_study) {
      notes.push_back(printable(reference.instance) + ": the given reference set " +
                      printable(reference.reference_file.string()) +
                      " is dominated by the study's fronts (some study point is better in both "
                      "objectives than one of its points).");
    }
  }
  if (analysis.too_few_replications) {
    notes.push_back("Fewer than two replications: no rank-sum test for those samples.");
  }
  // Each entry pairs two sample sizes with the smallest p they allow. With 3 and 3 values there
  // are 20 ways to divide the ranks, so an exact two-sided p cannot go below 2/20 = 0.1, and 5% is
  // out of reach.
  for (const auto& [sizes, p] : analysis.unreachable_significance) {
    notes.push_back("With " + std::to_string(sizes.first) + " and " + std::to_string(sizes.second) +
                    " replications no rank-sum test can reach 5%: the smallest two-sided p they "
                    "allow is " +
                    format_number(p, 3) + ", so no difference between such samples is marked.");
  }
  if (!analysis.no_ranking_reason.empty()) notes.push_back(analysis.no_ranking_reason);
  return notes;
}

// Leaves the stream left-aligned, and format_study_report relies on that for the rows it prints
// below this heading. The widths 14 and 24 must match those rows.
void write_configuration_row(std::ostream& out, const Study& study, std::string_view first) {
  out << std::left << std::setw(14) << first;
  for (const std::string& configuration : study.configurations)
    out << std::setw(24) << printable(configuration);
  out << '\n';
}

}  // namespace

// NaN and the infinities are taken out first, so their spelling does not depend on printf and NaN
// reads like a missing value. %g drops trailing zeros and changes to exponent form when the digits
// do not reach: with 4 digits 0.50004 gives 0.5 and 1234567 gives 1.235e+06.
std::string format_number(double value, int significant) {
  if (std::isnan(value)) return "NA";
  if (std::isinf(value)) return value > 0 ? "Inf" : "-Inf";
  // Seventeen digits with sign, point and exponent need about 24 characters, so the buffer has
  // room for the precisions used here; snprintf would cut off anything longer.
  char text[64];
  std::snprintf(text, sizeof text, "%.*g", significant, value);
  return text;
}

// Prints the bounds, one table per quality indicator, the gaps, the notes and the rankings, in
// that order. A text longer than its column is not cut but pushes the rest of its row to the
// right.
void format_study_report(std::ostream& out, const Study& study, const StudyAnalysis& analysis,
                         const StudyOptions& options) {
  // Imported fronts come after the results folders in study.folders, an order index_html also
  // counts on, so 5 entries with a results_folder_count of 3 mean 2 imports. The subtraction is
  // unsigned, so the count must not exceed the number of entries.
  const std::size_t imported = study.folders.size() - study.results_folder_count;
  out << "Study: " << study.results_folder_count << " results folder"
      << (study.results_folder_count == 1 ? "" : "s");
  if (imported > 0) {
    out << " and " << imported << " imported configuration" << (imported == 1 ? "" : "s");
  }
  out << ", " << study.runs.size() << " runs, " << study.instances.size() << " instances, "
      << study.configurations.size() << " configurations\n\n";
  write_bounds(out, study, analysis, options);
  if (any_uncertain(analysis)) out << uncertain_note << '\n';
  for (const std::size_t indicator : quality_indicators) {
    out << "\n"
        << indicator_list[indicator].name << " (" << better_text(indicator_list[indicator].better)
        << "), median (IQR); * best, = not significantly different from the best (Wilcoxon "
           "rank-sum, Holm, 5%)\n";
    write_configuration_row(out, study, "instance");
    for (std::size_t i = 0; i < study.instances.size(); ++i) {
      out << std::setw(14) << printable(instance_label(analysis.references[i]));
      for (std::size_t c = 0; c < study.configurations.size(); ++c) {
        const Cell cell = cell_of(analysis, i, c, indicator);
        // The mark is joined to the text before the insertion so that std::setw pads both
        // together; inserted on its own it would land after the padding, away from its number.
        out << std::setw(24) << (cell.text + (cell.best ? " *" : (cell.tied ? " =" : "")));
      }
      out << '\n';
    }
    if (const WinTieLoss* counts = win_tie_loss_of(analysis, indicator)) {
      out << std::setw(14) << "+ / = / -";
      for (std::size_t c = 0; c < study.configurations.size(); ++c) {
        out << std::setw(24) << win_tie_loss_text(*counts, c);
      }
      out << '\n' << win_tie_loss_caption(study, *counts) << '\n';
    }
  }
  out << '\n' << gap_caption << '\n';
  write_configuration_row(out, study, "instance");
  for (std::size_t i = 0; i < study.instances.size(); ++i) {
    out << std::setw(14) << printable(instance_label(analysis.references[i]));
    for (std::size_t c = 0; c < study.configurations.size(); ++c) {
      out << std::setw(24) << gap_text(analysis, i, c);
    }
    out << '\n';
  }
  // Ends the left alignment that write_configuration_row switched on, so that it does not carry
  // over to whatever the caller prints next.
  out << std::right;
  for (const std::string& note : study_notes(analysis)) out << '\n' << note << '\n';
  for (const RankingTest& ranking : analysis.rankings) {
    out << "\nFriedman test on the per-instance medians of "
        << indicator_list[ranking.indicator].name << " (" << ranking.instances.size()
        << " instances): chi-squared " << format_number(ranking.test.statistic, 6) << ", df "
        << ranking.test.degrees_of_freedom << ", p " << format_number(ranking.test.p_value, 4)
        << "\n";
    for (std::size_t c = 0; c < study.configurations.size(); ++c) {
      out << "  " << std::left << std::setw(24) << printable(study.configurations[c]) << std::right
          << " mean rank " << format_number(ranking.test.mean_ranks[c], 4);
      // The best configuration is the one the others are compared with, so it has no p-value to
      // show. One tied with it is marked as such and still gets both of its p-values.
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

// Uses the long form, one row per run and indicator, so the columns describing the run are
// repeated on each of its rows.
std::string indicators_csv(const Study& study, const StudyAnalysis& analysis) {
  std::ostringstream out;
  out << "folder,run,instance,configuration,fun_type,population,replication,front_file,indicator,"
         "value\n";
  for (const RunIndicators& indicators : analysis.runs) {
    const StudyRun& run = study.runs[indicators.run];
    // A fun_type of 0 marks an imported front. The run number, fun_type and population say NA for
    // it, while the replication is written for both kinds.
    const bool imported = run.fun_type == 0;
    const std::string prefix =
        csv_field(study.folders[run.folder].string()) + "," +
        (imported ? "NA" : std::to_string(run.run)) + "," + csv_field(run.instance) + "," +
        csv_field(study.configurations[run.configuration]) + "," +
        (imported ? "NA" : std::to_string(run.fun_type)) + "," +
        (imported ? "NA" : std::to_string(run.population)) + "," + std::to_string(run.replication) +
        "," + csv_field(run.front_file) + ",";
    for (std::size_t i = 0; i < indicator_count; ++i) {
      // Only a gap loses its row when it has no value; another indicator without a value keeps its
      // row and shows NA.
      if (indicator_list[i].use == IndicatorUse::gap && !indicators.values[i])
        continue;  // gaps exist where a bound is known
      out << prefix << indicator_list[i].name << "," << csv_number(indicators.values[i]) << '\n';
    }
  }
  return out.str();
}

std::string summary_csv(const Study& study, const StudyAnalysis& analysis) {
  std::ostringstream out;
  out << "instance,configuration,indicator,n,median,q1,q3,iqr,mean,sd,best,worst\n";
  for (const CellSummary& cell : analysis.summaries) {
    const SampleSummary& s = cell.summary;
    // Decides which extreme counts as best. Values from 0.6 to 0.8 give best 0.8 and worst 0.6
    // where higher is better; for anything else the minimum is written as best and the maximum as
    // worst.
    const bool higher = indicator_list[cell.indicator].better == Better::higher;
    out << csv_field(study.instances[cell.instance]) << ","
        << csv_field(study.configurations[cell.configuration]) << ","
        << indicator_list[cell.indicator].name << "," << s.count << "," << csv_number(s.median)
        << "," << csv_number(s.first_quartile) << "," << csv_number(s.third_quartile) << ","
        << csv_number(s.interquartile_range()) << "," << csv_number(s.mean) << ","
        << csv_number(s.standard_deviation) << "," << csv_number(higher ? s.maximum : s.minimum)
        << "," << csv_number(higher ? s.minimum : s.maximum) << '\n';
  }
  return out.str();
}

// A is c.first and B is c.second throughout. The order matters because a12 has a direction, the
// P(A > B) of the page's caption, so the two names cannot be swapped without turning it round.
std::string tests_csv(const Study& study, const StudyAnalysis& analysis) {
  std::ostringstream out;
  out << "instance,indicator,configuration_a,configuration_b,n_a,n_b,w,p_value,exact,p_holm,a12,"
         "magnitude,significant\n";
  // Significance goes by the Holm-adjusted p and not by the raw one: a p of 0.02 adjusted to 0.06
  // is FALSE. The limit is strict, so an adjusted p of exactly 0.05 is FALSE as well;
  // html_instance_tests applies the same rule.
  for (const PairComparison& c : analysis.comparisons) {
    out << csv_field(study.instances[c.instance]) << "," << indicator_list[c.indicator].name << ","
        << csv_field(study.configurations[c.first]) << ","
        << csv_field(study.configurations[c.second]) << "," << c.first_count << ","
        << c.second_count << "," << csv_number(c.test.statistic) << ","
        << csv_number(c.test.p_value) << "," << (c.test.exact ? "TRUE" : "FALSE") << ","
        << csv_number(c.holm_p) << "," << csv_number(c.a12) << "," << a12_magnitude(c.a12) << ","
        << (c.holm_p < 0.05 ? "TRUE" : "FALSE") << '\n';
  }
  return out.str();
}

// The figures of the test as a whole are repeated for each configuration, so that a row can be
// read without its neighbours.
std::string friedman_csv(const Study& study, const StudyAnalysis& analysis) {
  std::ostringstream out;
  out << "indicator,instances,statistic,df,p_value,configuration,mean_rank,best,p_vs_best,"
         "p_holm_vs_best\n";
  for (const RankingTest& r : analysis.rankings) {
    for (std::size_t c = 0; c < study.configurations.size(); ++c) {
      // The configuration at r.best is not compared with itself, so both of its p columns say NA.
      // The best column can be TRUE on further rows, for configurations tied with it.
      out << indicator_list[r.indicator].name << "," << r.instances.size() << ","
          << csv_number(r.test.statistic) << "," << r.test.degrees_of_freedom << ","
          << csv_number(r.test.p_value) << "," << csv_field(study.configurations[c]) << ","
          << csv_number(r.test.mean_ranks[c]) << "," << (r.is_best[c] ? "TRUE" : "FALSE") << ","
          << (c == r.best ? "NA" : csv_number(r.p_vs_best[c])) << ","
          << (c == r.best ? "NA" : csv_number(r.holm_vs_best[c])) << '\n';
    }
  }
  return out.str();
}

std::string win_tie_loss_csv(const Study& study, const StudyAnalysis& analysis) {
  std::ostringstream out;
  out << "indicator,configuration,control,control_chosen,wins,ties,losses\n";
  for (const WinTieLoss& counts : analysis.win_tie_loss) {
    for (std::size_t c = 0; c < study.configurations.size(); ++c) {
      // The control has no counts against itself, so 4 configurations give 3 rows per indicator.
      // Its name is in a column of each of them.
      if (c == counts.control) continue;
      out << indicator_list[counts.indicator].name << "," << csv_field(study.configurations[c])
          << "," << csv_field(study.configurations[counts.control]) << ","
          << (counts.chosen ? "TRUE" : "FALSE") << "," << counts.counts[c][0] << ","
          << counts.counts[c][1] << "," << counts.counts[c][2] << '\n';
    }
  }
  return out.str();
}

// The position in analysis.anytime is the instance, while a curve carries its own configuration. A
// configuration without a curve therefore has no rows and does not shift the others.
std::string anytime_csv(const Study& study, const StudyAnalysis& analysis) {
  std::ostringstream out;
  out << "instance,configuration,evaluations,runs,median,q1,q3\n";
  for (std::size_t i = 0; i < analysis.anytime.size(); ++i) {
    for (const AnytimeCurve& curve : analysis.anytime[i]) {
      for (const AnytimePoint& point : curve.points) {
        out << csv_field(study.instances[i]) << ","
            << csv_field(study.configurations[curve.configuration]) << "," << point.evaluations
            << "," << point.runs << "," << csv_number(point.median) << ","
            << csv_number(point.first_quartile) << "," << csv_number(point.third_quartile) << '\n';
      }
    }
  }
  return out.str();
}

// Coordinates are written with exact_number, the other decimal values with csv_number's ten
// digits. The instance name goes in without the "(?)" mark, as the uncertainty has a column of its
// own.
std::string bounds_csv(const Study& study, const StudyAnalysis& analysis,
                       const StudyOptions& options) {
  std::ostringstream out;
  out << "instance,reference,reference_points,ideal_makespan,ideal_tardiness,nadir_makespan,"
         "nadir_tardiness,hv_reference,best_known,lower_bound,best_known_uncertain,bounds_from,"
         "reference_hypervolume\n";
  for (std::size_t i = 0; i < study.instances.size(); ++i) {
    const InstanceReference& r = analysis.references[i];
    out << csv_field(r.instance) << ","
        << csv_field(r.reference_file.empty() ? "union" : r.reference_file.string()) << ","
        << r.reference_set.size() << ",";
    // x is the makespan and y the tardiness, in the order of the heading. The other branch writes
    // four NA so that the later columns keep their places.
    if (r.bounds) {
      out << exact_number(r.bounds->ideal.x) << "," << exact_number(r.bounds->ideal.y) << ","
          << exact_number(r.bounds->nadir.x) << "," << exact_number(r.bounds->nadir.y) << ",";
    } else {
      out << "NA,NA,NA,NA,";
    }
    // The best-known makespan and its uncertainty are NA together, when there is no taillard
    // entry; the lower bound is independent of that. The hypervolume is computed here, with the
    // same reference value on both axes, and only where there are bounds, since it is measured in
    // normalised units.
    out << csv_number(options.hv_reference) << ","
        << (r.taillard != nullptr ? std::to_string(r.taillard->best_known) : "NA") << ","
        << (r.lower_bound ? std::to_string(*r.lower_bound) : "NA") << ","
        << (r.taillard == nullptr ? "NA" : (r.taillard->best_known_uncertain() ? "TRUE" : "FALSE"))
        << "," << csv_field(r.bounds_from_file ? options.bounds_file.string() : "reference set")
        << ","
        << (r.bounds ? csv_number(hypervolume(r.normalised_set,
                                              {options.hv_reference, options.hv_reference}))
                     : "NA")
        << '\n';
  }
  return out.str();
}

// Names go through latex_text because characters such as the underscore have a meaning of their
// own in LaTeX. The cell texts are inserted as they are: they consist of what format_number
// writes, brackets and dashes.
std::string latex_table(const Study& study, const StudyAnalysis& analysis, std::size_t indicator) {
  std::ostringstream out;
  const std::string name = latex_text(indicator_list[indicator].name);
  // The name stays unescaped on the first line, which is a LaTeX comment. The column specification
  // is one l followed by an r for each configuration, so 3 configurations give lrrr.
  out << "% " << indicator_list[indicator].name
      << ", written by karvo_report; needs \\usepackage{booktabs}\n"
      << "\\begin{table}\n\\centering\n\\caption{Median (IQR) of " << name << " ("
      << better_text(indicator_list[indicator].better)
      << "); best in bold, $^\\dagger$: not significantly different from the best "
         "(Wilcoxon rank-sum, Holm, 5\\%).}\n"
      << "\\begin{tabular}{l" << std::string(study.configurations.size(), 'r') << "}\n\\toprule\n"
      << "Instance";
  for (const std::string& configuration : study.configurations)
    out << " & " << latex_text(configuration);
  out << " \\\\\n\\midrule\n";
  for (std::size_t i = 0; i < study.instances.size(); ++i) {
    out << latex_text(instance_label(analysis.references[i]));
    for (std::size_t c = 0; c < study.configurations.size(); ++c) {
      const Cell cell = cell_of(analysis, i, c, indicator);
      out << " & " << (cell.best ? "\\textbf{" + cell.text + "}" : cell.text)
          << (cell.tied ? "$^\\dagger$" : "");
    }
    out << " \\\\\n";
  }
  // Looked up once and used twice: the row of counts belongs inside the tabular, the caption
  // explaining its signs below it.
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
    // The change of size lasts until the table environment ends, so the text around the table
    // keeps its own.
    out << "\\par\\smallskip\\footnotesize " << latex_text(win_tie_loss_caption(study, *counts))
        << '\n';
  }
  // The note is printed unescaped here and in the page, so its wording must stay free of
  // characters that are special to LaTeX or HTML.
  if (any_uncertain(analysis)) out << "\\par\\smallskip\\footnotesize " << uncertain_note << '\n';
  out << "\\end{table}\n";
  return out.str();
}

// Has the layout of latex_table but no marks, since gap_text returns plain medians without saying
// which is best.
std::string latex_gap_table(const Study& study, const StudyAnalysis& analysis) {
  std::ostringstream out;
  out << "% The gaps, written by karvo_report; needs \\usepackage{booktabs}\n"
      << "\\begin{table}\n\\centering\n\\caption{" << latex_text(std::string(gap_caption))
      << ".}\n\\begin{tabular}{l" << std::string(study.configurations.size(), 'r')
      << "}\n\\toprule\nInstance";
  for (const std::string& configuration : study.configurations)
    out << " & " << latex_text(configuration);
  out << " \\\\\n\\midrule\n";
  for (std::size_t i = 0; i < study.instances.size(); ++i) {
    out << latex_text(instance_label(analysis.references[i]));
    for (std::size_t c = 0; c < study.configurations.size(); ++c) {
      // gap_text contains percent signs, which start a comment in LaTeX. Left bare, the first one
      // in "1297 5.28% 1.49%" would hide the rest of the line, the end of the row included.
      out << " & " << latex_text(gap_text(analysis, i, c));
    }
    out << " \\\\\n";
  }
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
  // One separator cell per configuration, set to align right, after the plain one for the
  // instance. The number of cells must equal that of the heading, or the lines are not recognised
  // as a table.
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
    // The empty line ends the table; without it the caption would be read as one more row.
    out << "\n\n" << markdown_text(win_tie_loss_caption(study, *counts)) << '\n';
  }
  if (any_uncertain(analysis)) out << '\n' << uncertain_note << '\n';
  return out.str();
}

// Escapes the names and the win/tie/loss texts but not the cell texts, which hold numbers,
// brackets and dashes. The dagger is written as a raw UTF-8 character, which the charset declared
// by index_html covers.
std::string html_table(const Study& study, const StudyAnalysis& analysis, std::size_t indicator) {
  std::ostringstream out;
  out << "<table class=\"summary\" id=\"table-" << indicator_list[indicator].name
      << "\">\n<caption>" << indicator_list[indicator].name << " ("
      << better_text(indicator_list[indicator].better)
      << "), median (IQR); best in bold, † not significantly different from the best (Wilcoxon "
         "rank-sum, Holm, 5%)</caption>\n"
      << "<tr><th>instance</th>";
  for (const std::string& configuration : study.configurations) {
    out << "<th>" << html_escape(configuration) << "</th>";
  }
  out << "</tr>\n";
  for (std::size_t i = 0; i < study.instances.size(); ++i) {
    // The link is made from study.instances[i], the same text index_html gives html_id for the
    // heading. The label would not do, as its "(?)" would lead to a different id.
    out << "<tr><td><a href=\"#" << html_id("instance-", study.instances[i]) << "\">"
        << html_escape(instance_label(analysis.references[i])) << "</a></td>";
    for (std::size_t c = 0; c < study.configurations.size(); ++c) {
      const Cell cell = cell_of(analysis, i, c, indicator);
      out << "<td>" << (cell.best ? "<b>" + cell.text + "</b>" : cell.text)
          << (cell.tied ? " †" : "") << "</td>";
    }
    out << "</tr>\n";
  }
  // Both branches have to close the table, because the caption of the counts is a paragraph that
  // belongs after it.
  if (const WinTieLoss* counts = win_tie_loss_of(analysis, indicator)) {
    out << "<tr class=\"wtl\"><th>+ / = / -</th>";
    for (std::size_t c = 0; c < study.configurations.size(); ++c) {
      out << "<td>" << html_escape(win_tie_loss_text(*counts, c)) << "</td>";
    }
    out << "</tr>\n</table>\n<p class=\"note\">"
        << html_escape(win_tie_loss_caption(study, *counts)) << "</p>\n";
  } else {
    out << "</table>\n";
  }
  if (any_uncertain(analysis)) out << "<p>" << uncertain_note << "</p>\n";
  return out.str();
}

namespace {

// The cells come from gap_text, which writes none of the characters html_escape replaces; the
// names do need escaping.
void html_gap_table(std::ostream& out, const Study& study, const StudyAnalysis& analysis) {
  out << "<table class=\"gaps\" id=\"table-gaps\">\n<caption>" << gap_caption
      << "</caption>\n<tr><th>instance</th>";
  for (const std::string& configuration : study.configurations) {
    out << "<th>" << html_escape(configuration) << "</th>";
  }
  out << "</tr>\n";
  for (std::size_t i = 0; i < study.instances.size(); ++i) {
    out << "<tr><td>" << html_escape(instance_label(analysis.references[i])) << "</td>";
    for (std::size_t c = 0; c < study.configurations.size(); ++c) {
      out << "<td>" << gap_text(analysis, i, c) << "</td>";
    }
    out << "</tr>\n";
  }
  out << "</table>\n";
}

// Goes through the comparisons of the whole study and keeps those of one instance. The table is
// opened at the first match and closed only if it was opened, so an instance without comparisons
// does not get an empty table.
void html_instance_tests(std::ostream& out, const Study& study, const StudyAnalysis& analysis,
                         std::size_t instance) {
  bool any = false;
  for (const PairComparison& c : analysis.comparisons) {
    if (c.instance != instance) continue;
    if (!any) {
      out << "<table class=\"tests\">\n<caption>Pairwise two-sided Wilcoxon rank-sum tests "
             "(exact without ties below 50 values a side, otherwise normal with continuity "
             "correction), p adjusted by Holm over the pairs of each indicator; Vargha-Delaney "
             "A12 = P(A &gt; B)</caption>\n<tr><th>indicator</th><th>A</th><th>B</th>"
             "<th>n</th><th>p</th><th>Holm p</th><th>A12</th><th>magnitude</th></tr>\n";
      any = true;
    }
    // Below the limit the row gets the class that index_html's style sheet colours, and the
    // adjusted p is set in bold. The raw p has no influence on either.
    out << "<tr" << (c.holm_p < 0.05 ? " class=\"significant\"" : "") << "><td>"
        << indicator_list[c.indicator].name << "</td><td>"
        << html_escape(study.configurations[c.first]) << "</td><td>"
        << html_escape(study.configurations[c.second]) << "</td><td>" << c.first_count << " / "
        << c.second_count << "</td><td>" << format_number(c.test.p_value, 4) << "</td><td>"
        << (c.holm_p < 0.05 ? "<b>" + format_number(c.holm_p, 4) + "</b>"
                            : format_number(c.holm_p, 4))
        << "</td><td>" << format_number(c.a12, 3) << "</td><td>" << a12_magnitude(c.a12)
        << "</td></tr>\n";
  }
  if (any) out << "</table>\n";
}

// One row per configuration: the medians (IQR) of every indicator on one instance.
void html_instance_summary(std::ostream& out, const Study& study, const StudyAnalysis& analysis,
                           std::size_t instance) {
  out << "<table class=\"instance\">\n<caption>Median (IQR) per configuration; best in bold, † "
         "not significantly different from the best</caption>\n<tr><th>configuration</th>";
  // The heading follows the order of indicator_list, and the cells below go through the same
  // positions, so a new indicator gets its column without a change here.
  for (const IndicatorInfo& info : indicator_list) out << "<th>" << info.name << "</th>";
  out << "</tr>\n";
  for (std::size_t c = 0; c < study.configurations.size(); ++c) {
    out << "<tr><td>" << html_escape(study.configurations[c]) << "</td>";
    for (std::size_t i = 0; i < indicator_count; ++i) {
      // Only quality indicators have marks, so the others cannot go through cell_of. They are
      // shown unmarked and with six digits for the median: 1297.25 with an IQR of 12 gives
      // "1297.25 (12)".
      if (indicator_list[i].use == IndicatorUse::quality) {
        const Cell cell = cell_of(analysis, instance, c, i);
        out << "<td>" << (cell.best ? "<b>" + cell.text + "</b>" : cell.text)
            << (cell.tied ? " †" : "") << "</td>";
        continue;
      }
      const CellSummary* summary = find_summary(analysis, instance, c, i);
      out << "<td>"
          << (summary == nullptr
                  ? "-"
                  : format_number(summary->summary.median, 6) + " (" +
                        format_number(summary->summary.interquartile_range(), 2) + ")")
          << "</td>";
    }
    out << "</tr>\n";
  }
  out << "</table>\n";
}

// What each kind of picture shows, for its caption.
std::string figure_caption(const std::string& name) {
  // The kind is read from the start of the picture's name, so these prefixes must agree with the
  // names that the plotting code stores in InstanceFigures.
  if (name.starts_with("boxplots_"))
    return "Boxplots of the indicators per configuration (axes of indicators that cannot be "
           "negative start at 0).";
  if (name.starts_with("eafdiff_"))
    return "Attainment differences of the --eaf-diff pair: where one configuration attains a "
           "region with a probability at least the threshold higher than the other.";
  // The underscore keeps this prefix apart from eafdiff_, so the order of the two tests does not
  // matter.
  if (name.starts_with("eaf_"))
    return "Empirical attainment surfaces (best, median and worst) of each configuration.";
  if (name.starts_with("anytime_"))
    return "Median normalised hypervolume against evaluations, with the band of the first and "
           "third quartiles over the runs.";
  if (name.starts_with("gantt_"))
    return "Gantt charts of the schedules at the two ends of the reference set (best makespan, "
           "best tardiness): machines top to bottom, one box per job.";
  // A picture of another kind is still shown with its links, just without a describing sentence.
  return {};
}

}  // namespace

// Links are relative, so the page works only beside the files and pictures it names;
// make_study_report uses one directory for all of them. Nothing is looked up on disk here, so
// files and figures must list only what really exists.
std::string index_html(const Study& study, const StudyAnalysis& analysis,
                       const StudyOptions& options, const std::vector<std::string>& files,
                       const std::vector<InstanceFigures>& figures) {
  std::ostringstream out;
  out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<title>karvo study report</title>\n<style>\n"
         "body{font-family:sans-serif;margin:1.5em;max-width:1400px}\n"
         "table{border-collapse:collapse;margin:0.8em 0}\n"
         "td,th{border:1px solid #bbb;padding:0.2em 0.6em;text-align:right}\n"
         "caption{text-align:left;font-weight:bold;padding:0.3em 0}\n"
         "tr.significant td{background:#f3f7ff}\n"
         "figure{margin:0.6em 0}\nfigure img{max-width:100%;border:1px solid #ddd}\n"
         "figcaption{font-size:90%;color:#333}\n.note{font-size:90%}\n</style>\n</head>\n"
         "<body>\n"
      << "<h1>Study report</h1>\n<p>" << study.runs.size() << " runs, " << study.instances.size()
      << " instances, " << study.configurations.size() << " configurations, from";
  for (std::size_t f = 0; f < study.folders.size(); ++f) {
    // Entries from results_folder_count onwards are imports, by the same order that
    // format_study_report counts on.
    out << " <code>" << html_escape(study.folders[f].string()) << "</code>"
        << (f >= study.results_folder_count ? " (imported)" : "");
  }
  out << ".</p>\n<h2>Contents</h2>\n<ul class=\"contents\">\n"
      << "<li><a href=\"#normalisation\">Normalisation</a></li>\n"
      << "<li><a href=\"#summary\">Summary tables, wins, ties and losses</a></li>\n"
      << "<li><a href=\"#gaps\">Gaps</a></li>\n"
      << "<li><a href=\"#friedman\">Friedman tests</a></li>\n<li>Instances<ul>\n";
  for (const std::string& instance : study.instances) {
    // The target of this link is the heading of the instance further down. Both call html_id with
    // the same prefix and the same bare name, and a change to one must be made to the other.
    out << "<li><a href=\"#" << html_id("instance-", instance) << "\">" << html_escape(instance)
        << "</a></li>\n";
  }
  out << "</ul></li>\n<li><a href=\"#files\">Files</a></li>\n</ul>\n"
      << "<h2 id=\"normalisation\">Normalisation</h2>\n<pre>";
  // write_bounds produces plain text in which names are not escaped for HTML, so it writes to a
  // stream of its own and the result is escaped as a whole. The preformatted block keeps the
  // padding of its columns.
  std::ostringstream bounds;
  write_bounds(bounds, study, analysis, options);
  out << html_escape(bounds.str()) << "</pre>\n";
  const std::vector<std::string> notes = study_notes(analysis);
  for (const std::string& note : notes)
    out << "<p class=\"note\">" << html_escape(note) << "</p>\n";
  out << "<h2 id=\"summary\">Summary tables</h2>\n";
  for (const std::size_t indicator : quality_indicators)
    out << html_table(study, analysis, indicator);
  out << "<h2 id=\"gaps\">Gaps</h2>\n";
  html_gap_table(out, study, analysis);
  out << "<h2 id=\"friedman\">Friedman tests</h2>\n";
  // The reason is also among the notes above; it is repeated here so that a heading without tables
  // below it is explained on the spot.
  if (!analysis.no_ranking_reason.empty()) {
    out << "<p>" << html_escape(analysis.no_ranking_reason) << "</p>\n";
  }
  for (const RankingTest& r : analysis.rankings) {
    out << "<table class=\"friedman\"><caption>Friedman test on the per-instance medians of "
        << indicator_list[r.indicator].name << ": chi-squared "
        << format_number(r.test.statistic, 6) << ", df " << r.test.degrees_of_freedom << ", p "
        << format_number(r.test.p_value, 4) << " over " << r.instances.size()
        << " instances; each configuration's mean rank against the best (normal approximation, "
           "Holm)</caption>\n<tr><th>configuration</th><th>mean rank</th><th>p vs best</th>"
           "<th>Holm</th></tr>\n";
    // The best configuration shows the word best and an empty Holm cell. A tied one shows the
    // words and its p together, for example "best (tied), 0.31".
    for (std::size_t c = 0; c < study.configurations.size(); ++c) {
      out << "<tr><td>" << html_escape(study.configurations[c]) << "</td><td>"
          << format_number(r.test.mean_ranks[c], 4) << "</td><td>"
          << (c == r.best
                  ? "best"
                  : (r.is_best[c] ? "best (tied), " : "") + format_number(r.p_vs_best[c], 4))
          << "</td><td>" << (c == r.best ? "" : format_number(r.holm_vs_best[c], 4))
          << "</td></tr>\n";
    }
    out << "</table>\n";
  }
  // One section per instance: its summary, its tests, then its pictures. The id must be the one
  // the contents and the summary tables link to.
  for (std::size_t i = 0; i < study.instances.size(); ++i) {
    out << "<h2 id=\"" << html_id("instance-", study.instances[i]) << "\">Instance "
        << html_escape(instance_label(analysis.references[i])) << "</h2>\n";
    html_instance_summary(out, study, analysis, i);
    html_instance_tests(out, study, analysis, i);
    for (const InstanceFigures& instance : figures) {
      // Figures are matched by instance name and not by position, so the list may be empty, as it
      // is without plots, or lack some instances.
      if (instance.instance != study.instances[i]) continue;
      for (const std::string& name : instance.names) {
        // One name stands for three files. The page displays the PNG, which opens the SVG when
        // clicked, and the caption links all three, so a name belongs in the list only if each of
        // them was drawn.
        const std::string file = html_escape(name);
        out << "<figure><a href=\"" << file << ".svg\"><img src=\"" << file << ".png\" alt=\""
            << file << "\"></a>\n<figcaption>" << html_escape(figure_caption(name)) << " <a href=\""
            << file << ".svg\">SVG</a> <a href=\"" << file << ".png\">PNG</a> <a href=\"" << file
            << ".pdf\">PDF</a></figcaption></figure>\n";
      }
    }
  }
  out << "<h2 id=\"files\">Files</h2>\n<ul>\n";
  // The caller passes the names it managed to write, before the page itself exists, so index.html
  // is not among them.
  for (const std::string& file : files) {
    out << "<li><a href=\"" << html_escape(file) << "\">" << html_escape(file) << "</a></li>\n";
  }
  out << "</ul>\n</body>\n</html>\n";
  return out.str();
}

}  // namespace karvo
