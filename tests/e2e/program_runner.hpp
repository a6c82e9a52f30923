#pragma once

#include <filesystem>
#include <string>

namespace karvo {

namespace e2e {

struct ProgramResult {
  int exit_status = -1;  // the exit code, or 128 + the signal number when a signal ended it
  std::string standard_output;
  std::string standard_error;
};

// Runs `program` without arguments in `working_directory`, with standard input from /dev/null
// and both output streams captured whole.
ProgramResult run_program(const std::filesystem::path& program,
                          const std::filesystem::path& working_directory);

// The working directory the programs expect: copies of the shipped `instances/` and `weights/`
// of `experiment_directory`, and empty `ParetoFront/` and `TimeLOG/`.
void prepare_working_directory(const std::filesystem::path& experiment_directory,
                               const std::filesystem::path& working_directory);

}  // namespace e2e

}  // namespace karvo
