#pragma once

#include <string_view>

namespace karvo {

// Counts the problems met with the input and output files of the process, so that the program
// can exit with a failure status after finishing its whole sweep.
struct Diagnostics {
  int problem_count = 0;
};

extern Diagnostics diagnostics;

// Writes "<file>: <what>" as one line on standard error and counts the problem.
void report_problem(std::string_view file, std::string_view what);

}  // namespace karvo
