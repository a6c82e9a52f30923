#pragma once

#include "report/report_options.hpp"

namespace karvo {

// karvo_report on an experiment's working directory (--dir): the table of its fronts and their
// plots. Returns the exit status: 0, or 1 when a file was missing or malformed or a plot failed.
int run_experiment_report(const ReportOptions& options);

}  // namespace karvo
