#pragma once

#include <cstddef>
#include <string>

#include "study/study_analysis.hpp"

// The study's tables for a paper: LaTeX (booktabs) and Markdown, a quality indicator's table per
// call, and the gaps in LaTeX.

namespace karvo {

// Median (IQR) per instance (rows) and configuration (columns) of a quality indicator, the best
// (all of them when tied) in bold, those not significantly different from it marked with a
// dagger, and a last row of wins, ties and losses against the control.
std::string latex_table(const Study& study, const StudyAnalysis& analysis, std::size_t indicator);
// The best makespan and its gaps to the lower bound and the best-known makespan.
std::string latex_gap_table(const Study& study, const StudyAnalysis& analysis);
// The table of latex_table in Markdown, the dagger a †.
std::string markdown_table(const Study& study, const StudyAnalysis& analysis,
                           std::size_t indicator);

}  // namespace karvo
