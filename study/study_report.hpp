#pragma once

#include <ostream>

#include "study/study_options.hpp"

namespace karvo {

// The whole study report: reads the folders, prints the tables on `out` and writes the files
// and pictures into <first folder>/reports/. Problems are reported on standard error and counted
// in diagnostics; the rest of the report is still made.
void make_study_report(const StudyCommand& command, std::ostream& out);

// karvo_report on results folders: the whole study report on standard output and in its folder.
// Returns the exit status: 0, or 1 when an input was missing or malformed or an option refused.
int run_study_report(const StudyCommand& command);

}  // namespace karvo
