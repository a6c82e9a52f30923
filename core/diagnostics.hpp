#pragma once

#include <string>
#include <string_view>

#include "core/process_state.hpp"

namespace karvo {

// Counts the problems met with the input and output files of the process, so that the program
// can exit with a failure status after finishing its whole sweep.
struct Diagnostics {
  int problem_count = 0;
};

extern ProcessWide<Diagnostics> diagnostics;

// Writes "<file>: <what>" as one line on standard error and counts the problem. Control bytes
// (line ends, escape sequences) and bytes that are not well-formed UTF-8, whatever a damaged file
// may hold, are shown as \xNN, so the message stays one harmless line.
void report_problem(std::string_view file, std::string_view what);

// Writes a problem that already names its file ("plan.toml:3:5: ...") as one line on standard
// error, escaped as report_problem escapes, and counts it.
void report_problem_line(std::string_view line);

// `text` with every byte that is neither printable ASCII nor part of a printable UTF-8 character
// written as \xNN.
std::string printable(std::string_view text);

}  // namespace karvo
