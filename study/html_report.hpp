#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "study/study_analysis.hpp"
#include "study/study_plots.hpp"

// The study report as HTML: the summary tables and reports/index.html.

namespace karvo {

// The table of latex_table as HTML, each instance a link to its section of index.html.
std::string html_table(const Study& study, const StudyAnalysis& analysis, std::size_t indicator);

// reports/index.html: a contents list, the summary, gap and Friedman tables, then one section
// per instance with its medians, its pairwise tests and its pictures (each a link to its full
// size file), and the files.
std::string index_html(const Study& study, const StudyAnalysis& analysis,
                       const StudyOptions& options, const std::vector<std::string>& files,
                       const std::vector<InstanceFigures>& figures);

}  // namespace karvo
