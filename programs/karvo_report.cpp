// karvo_report: tables and plots of the fronts an experiment left in ParetoFront.
#include <exception>
#include <iostream>
#include <new>
#include <string_view>
#include <vector>

#include "core/diagnostics.hpp"
#include "core/process_output.hpp"
#include "report/experiment_files.hpp"
#include "report/plots.hpp"
#include "report/report_options.hpp"
#include "report/report_table.hpp"
#include "study/study_options.hpp"
#include "study/study_report.hpp"

using namespace karvo;

namespace {

int study(const std::vector<std::string_view>& arguments) {
  StudyCommand command;
  if (const std::string problem = parse_study_options(arguments, command); !problem.empty()) {
    std::cerr << "karvo_report: " << problem << std::endl;
    return 2;
  }
  if (command.help) {
    std::cout << command.help_text;
    return check_standard_output() ? 0 : 1;
  }
  make_study_report(command, std::cout);
  check_standard_output();
  return diagnostics.problem_count == 0 ? 0 : 1;
}

int report(const std::vector<std::string_view>& arguments) {
  if (is_study_invocation(arguments)) return study(arguments);
  ReportOptions options;
  if (const std::string problem = parse_report_options(arguments, options); !problem.empty()) {
    std::cerr << "karvo_report: " << problem << std::endl;
    return 2;
  }
  if (options.help) {
    std::cout << report_usage;
    return check_standard_output() ? 0 : 1;
  }
  const ExperimentData data = load_experiment(options.dir);
  if (!data.fronts.empty()) {
    format_report(std::cout, build_report(data, options.reference));
    std::cout << std::endl;
    check_standard_output();
    write_plots(options.dir, data, std::cout, options.plot_time_limit);
  }
  check_standard_output();
  return diagnostics.problem_count == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  prepare_process_output();
  try {
    return report(std::vector<std::string_view>(argv + 1, argv + argc));
  } catch (const std::bad_alloc&) {
    std::cerr << "karvo_report: out of memory: the report stopped" << std::endl;
  } catch (const std::exception& error) {
    std::cerr << "karvo_report: " << printable(error.what()) << ": the report stopped" << std::endl;
  }
  return 1;
}
