#pragma once

#include <string>

#include "study/study_analysis.hpp"

// The study report as tidy CSV files, for R and pandas: comma separated, a header line, RFC 4180
// quoting where needed, NA for a missing value, TRUE and FALSE.

namespace karvo {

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

}  // namespace karvo
