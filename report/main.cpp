// karvo_report: tables and plots of the fronts an experiment left in ParetoFront.
#include <iostream>
#include <string_view>
#include <vector>

#include "core/diagnostics.hpp"
#include "report/experiment_files.hpp"
#include "report/plots.hpp"
#include "report/report_options.hpp"
#include "report/report_table.hpp"

using namespace karvo;

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  ReportOptions options;
  if (const std::string problem = parse_report_options(arguments, options); !problem.empty()) {
    std::cerr << "karvo_report: " << problem << std::endl;
    return 2;
  }
  if (options.help) {
    std::cout << report_usage;
    return 0;
  }
  const ExperimentData data = load_experiment(options.dir);
  if (!data.fronts.empty()) {
    format_report(std::cout, build_report(data, options.reference));
    std::cout << std::endl;
    write_plots(options.dir, data, std::cout);
  }
  return diagnostics.problem_count == 0 ? 0 : 1;
}
