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
// "*" and those not significantly different from it "=", and Friedman's test per indicator.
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
// bounds.csv: the normalisation bounds of each instance.
std::string bounds_csv(const Study& study, const StudyAnalysis& analysis,
                       const StudyOptions& options);

// Median (IQR) per instance (rows) and configuration (columns) of a quality indicator, the best
// in bold and those not significantly different from it marked with a dagger.
std::string latex_table(const Study& study, const StudyAnalysis& analysis, std::size_t indicator);
std::string markdown_table(const Study& study, const StudyAnalysis& analysis,
                           std::size_t indicator);
std::string html_table(const Study& study, const StudyAnalysis& analysis, std::size_t indicator);

// The pictures of one instance, file names relative to reports/ without extension.
struct InstanceFigures {
  std::string instance;
  std::vector<std::string> names;
};

// reports/index.html: every table and picture on one page.
std::string index_html(const Study& study, const StudyAnalysis& analysis,
                       const StudyOptions& options, const std::vector<std::string>& files,
                       const std::vector<InstanceFigures>& figures);

}  // namespace karvo
