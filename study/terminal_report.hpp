#pragma once

#include <ostream>

#include "study/study_analysis.hpp"

// The study report on the terminal: fixed-width text columns, names as the terminal shows them.

namespace karvo {

// The study on the terminal: the configurations, the normalisation bounds of each instance, the
// median (IQR) of every quality indicator per instance and configuration with the best marked
// "*" and those not significantly different from it "=", with a row of wins, ties and losses
// against the control; the gaps; the notes on the tests; Friedman's test per indicator.
void format_study_report(std::ostream& out, const Study& study, const StudyAnalysis& analysis,
                         const StudyOptions& options);

// The normalisation of each instance, as the terminal shows it (index.html shows the same text):
// a line on how objectives are normalised, then per instance its reference set, its number of
// points, the ideal and nadir points and the lower bound.
void format_bounds_table(std::ostream& out, const Study& study, const StudyAnalysis& analysis,
                         const StudyOptions& options);

}  // namespace karvo
