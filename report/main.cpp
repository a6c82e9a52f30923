// karvo_report: tables and plots of the fronts an experiment left in ParetoFront.
#include <iostream>
#include <string_view>
#include <vector>

#include "core/diagnostics.hpp"
#include "report/experiment_files.hpp"
#include "report/plots.hpp"
#include "report/report_options.hpp"
#include "report/report_table.hpp"
#include "report/study_options.hpp"
#include "report/study_report.hpp"

using namespace karvo;

// Lets the arguments choose between a study report and the report on one experiment before either
// parser sees them. Both ways end alike: 2 for bad usage, 0 after help, otherwise 1 if a problem
// was counted and 0 if none was.
int main(int argc, char** argv) {
  // Skips the program's own name. The views point into argv and copy no text.
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  if (karvo::is_study_invocation(arguments)) {
    karvo::StudyCommand command;
    if (const std::string problem = karvo::parse_study_options(arguments, command);
        !problem.empty()) {
      std::cerr << "karvo_report: " << problem << std::endl;
      return 2;
    }
    if (command.help) {
      std::cout << command.help_text;
      return 0;
    }
    karvo::make_study_report(command, std::cout);
    return diagnostics.problem_count == 0 ? 0 : 1;
  }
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
    // Flushes as well, so the table is out before the plots are started.
    std::cout << std::endl;
    write_plots(options.dir, data, std::cout);
  }
  return diagnostics.problem_count == 0 ? 0 : 1;
}
