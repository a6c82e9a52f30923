#pragma once

#include <filesystem>
#include <string>

namespace e2e {

// A fresh directory under the system's temporary directory; it is removed, with everything in
// it, when the object goes.
class TemporaryDirectory {
 public:
  TemporaryDirectory();
  ~TemporaryDirectory();
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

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

std::string read_file(const std::filesystem::path& file);
void write_file(const std::filesystem::path& file, const std::string& text);

}  // namespace e2e
