#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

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

// The same with arguments.
ProgramResult run_program(const std::filesystem::path& program,
                          const std::filesystem::path& working_directory,
                          const std::vector<std::string>& arguments);

// Starts `program` with `arguments` in `working_directory`, its output streams going to
// /dev/null, and returns its process id without waiting.
pid_t start_program(const std::filesystem::path& program,
                    const std::filesystem::path& working_directory,
                    const std::vector<std::string>& arguments);

// Waits for a process started by start_program; returns its exit code, or 128 + the signal.
int wait_for_program(pid_t child);

// The working directory the programs expect: copies of the shipped `instances/` and `weights/`
// of `experiment_directory`, and empty `ParetoFront/` and `TimeLOG/`.
void prepare_working_directory(const std::filesystem::path& experiment_directory,
                               const std::filesystem::path& working_directory);

}  // namespace e2e

}  // namespace karvo
