#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "study/study_analysis.hpp"

namespace karvo {

// A number as the tables print it: `significant` significant digits, "NA" for no value,
// "Inf" for an infinite one.
std::string format_number(double value, int significant);

// The study on the terminal: the configurations, the normalisation bounds of each instance, the
// median (IQR) of every quality indicator per instance and configuration with the best marked
// "*" and those not significantly different from it "=", with a row of wins, ties and losses
// against the control; the gaps; the notes on the tests; Friedman's test per indicator.
void format_study_report(std::ostream& out, const Study& study, const StudyAnalysis& analysis,
                         const StudyOptions& options);

// Tidy CSV files (comma separated, header line, RFC 4180 quoting where needed, NA for missing).
// indicators.csv: one row per run and indicator.
std::string indicators_csv(const Study& study, const StudyAnalysis& analysis);
// summary.csv: one row per instance, configuration and indicator.
std::string summary_csv(const Study& study, const StudyAnalysis& analysis);
// tests.csv: one row per instance, indicator and pair of configurations.
std::string tests_csv(const Study& study, const StudyAnalysis& analysis);
// friedman.csv: one row per quality indicator and configuration.
std::string friedman_csv(const Study& study, const StudyAnalysis& analysis);
// win_tie_loss.csv: per quality indicator and configuration, its wins, ties and losses against
// the control.
std::string win_tie_loss_csv(const Study& study, const StudyAnalysis& analysis);
// anytime.csv: per instance, configuration and evaluation count, the median normalised
// hypervolume and its quartiles.
std::string anytime_csv(const Study& study, const StudyAnalysis& analysis);
// bounds.csv: the normalisation bounds of each instance, exactly, as --bounds reads them back.
std::string bounds_csv(const Study& study, const StudyAnalysis& analysis,
                       const StudyOptions& options);

// Median (IQR) per instance (rows) and configuration (columns) of a quality indicator, the best
// (all of them when tied) in bold, those not significantly different from it marked with a
// dagger, and a last row of wins, ties and losses against the control.
std::string latex_table(const Study& study, const StudyAnalysis& analysis, std::size_t indicator);
// The best makespan and its gaps to the lower bound and the best-known makespan.
std::string latex_gap_table(const Study& study, const StudyAnalysis& analysis);
std::string markdown_table(const Study& study, const StudyAnalysis& analysis,
                           std::size_t indicator);
std::string html_table(const Study& study, const StudyAnalysis& analysis, std::size_t indicator);

// The pictures of one instance, file names relative to reports/ without extension.
struct InstanceFigures {
  std::string instance;
  std::vector<std::string> names;
};

// reports/index.html: a contents list, the summary, gap and Friedman tables, then one section
// per instance with its medians, its pairwise tests and its pictures (each a link to its full
// size file), and the files.
std::string index_html(const Study& study, const StudyAnalysis& analysis,
                       const StudyOptions& options, const std::vector<std::string>& files,
                       const std::vector<InstanceFigures>& figures);

}  // namespace karvo
