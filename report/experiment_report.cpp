/*
 * Loads an experiment's fronts, prints their table, then has the plots drawn; problems counted in
 * diagnostics on the way decide the exit status. Without fronts, both table and plots are skipped.
 */
#include "report/experiment_report.hpp"

#include <iostream>

#include "core/diagnostics.hpp"
#include "core/process_output.hpp"
#include "report/experiment_files.hpp"
#include "report/plots.hpp"
#include "report/report_table.hpp"

namespace karvo {

int run_experiment_report(const ReportOptions& options) {
  const ExperimentData data = load_experiment(options.dir);
  if (!data.fronts.empty()) {
    format_report(std::cout, build_report(data, options.reference));
    std::cout << std::endl;
    check_standard_output();
    write_plots(options.dir, data, std::cout, options.plot_time_limit);
  }
  // Checked again because write_plots is also given std::cout.
  check_standard_output();
  return diagnostics.problem_count == 0 ? 0 : 1;
}

}  // namespace karvo
