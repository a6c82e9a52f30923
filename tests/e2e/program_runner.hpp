#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace karvo {

namespace e2e {

struct ProgramResult {
  int exit_status = -1;  // the exit code, or 128 + the signal number when a signal ended it
  std::string standard_output;
  std::string standard_error;
  long peak_memory_kb = 0;  // the largest resident set the program had
};

// Where a program's standard output goes.
enum class Output {
  captured,             // collected into ProgramResult::standard_output
  full_device,          // /dev/full: every write fails with "No space left on device"
  closed,               // the program starts without descriptor 1
  pipe_without_reader,  // a pipe whose reading end is closed: every write fails with EPIPE
  descriptor,           // RunOptions::output_descriptor, such as a pipe
};

struct RunOptions {
  std::vector<std::string> arguments;    // after the program's name
  std::vector<std::string> environment;  // "NAME=value", added to the test's own
  Output output = Output::captured;
  int output_descriptor = -1;                        // with Output::descriptor
  int input_descriptor = -1;                         // standard input; /dev/null when -1
  std::optional<unsigned long> file_size_limit;      // bytes, as `ulimit -f` sets it
  std::optional<unsigned long> address_space_limit;  // bytes, as `ulimit -v` sets it
};

// A program started in a working directory, with standard error (and, when captured, standard
// output) collected through pipes, so that a file-size limit does not reach them.
class RunningProgram {
 public:
  RunningProgram(const std::filesystem::path& program,
                 const std::filesystem::path& working_directory, const RunOptions& options = {});
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;
  ~RunningProgram();  // kills the program if it was not waited for

  pid_t pid() const { return pid_; }

  // Collects its output until it ends, then waits for it.
  ProgramResult finish();

 private:
  pid_t pid_ = -1;
  int output_pipe_ = -1;
  int error_pipe_ = -1;
};

// Runs `program` without arguments in `working_directory`, with standard input from /dev/null
// and both output streams captured whole.
ProgramResult run_program(const std::filesystem::path& program,
                          const std::filesystem::path& working_directory);

// The same with arguments.
ProgramResult run_program(const std::filesystem::path& program,
                          const std::filesystem::path& working_directory,
                          const std::vector<std::string>& arguments);

// The same with everything RunOptions can set.
ProgramResult run_program_with(const std::filesystem::path& program,
                               const std::filesystem::path& working_directory,
                               const RunOptions& options);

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
