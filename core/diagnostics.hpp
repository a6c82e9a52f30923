#pragma once

#include <string>
#include <string_view>

namespace karvo {

// Counts the problems met with the input and output files of the process, so that the program
// can exit with a failure status after finishing its whole sweep.
struct Diagnostics {
  int problem_count = 0;
};

extern Diagnostics diagnostics;

// Writes "<file>: <what>" as one line on standard error and counts the problem. Bytes outside
// printable ASCII (line ends, escape sequences, anything a damaged file may hold) are shown as
// \xNN, so the message stays one harmless line.
void report_problem(std::string_view file, std::string_view what);

// `text` with every byte outside printable ASCII written as \xNN.
std::string printable(std::string_view text);

}  // namespace karvo
