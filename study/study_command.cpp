/*
 * Turns the command's arguments into a finished report or the help text, and the outcome into an
 * exit status.
 */
#include "study/study_command.hpp"

#include <iostream>

#include "core/diagnostics.hpp"
#include "core/process_output.hpp"
#include "study/study_options.hpp"
#include "study/study_report.hpp"

namespace karvo {

int study_report_main(std::span<const std::string_view> arguments) {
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
  // Reported problems do not stop the report; they only turn its status into 1.
  return diagnostics.problem_count == 0 ? 0 : 1;
}

}  // namespace karvo
