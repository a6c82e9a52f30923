#include "tests/e2e/program_runner.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tests/support/scratch_directory.hpp"

namespace karvo {

namespace fs = std::filesystem;

namespace e2e {

namespace {

[[noreturn]] void fail(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

// Waits for the child and turns its end into one number, as a shell would.
int wait_for(pid_t child) {
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) fail("waitpid");
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

ProgramResult run_program(const fs::path& program, const fs::path& working_directory) {
  return run_program(program, working_directory, {});
}

ProgramResult run_program(const fs::path& program, const fs::path& working_directory,
                          const std::vector<std::string>& arguments) {
  const TemporaryDirectory captures;
  const std::string output_name = (captures.path() / "stdout").string();
  const std::string error_name = (captures.path() / "stderr").string();
  const std::string program_name = program.string();
  const std::string directory_name = working_directory.string();

  std::vector<std::string> words{program_name};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child < 0) fail("fork");
  if (child == 0) {
    // Only async-signal-safe calls between fork and exec.
    const int input = open("/dev/null", O_RDONLY);
    const int output = open(output_name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int error = open(error_name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (input < 0 || output < 0 || error < 0 || dup2(input, STDIN_FILENO) < 0 ||
        dup2(output, STDOUT_FILENO) < 0 || dup2(error, STDERR_FILENO) < 0 ||
        chdir(directory_name.c_str()) != 0) {
      _exit(126);
    }
    execv(program_name.c_str(), argv.data());
    _exit(127);
  }
  ProgramResult result;
  result.exit_status = wait_for(child);
  result.standard_output = read_text_file(output_name);
  result.standard_error = read_text_file(error_name);
  return result;
}

pid_t start_program(const fs::path& program, const fs::path& working_directory,
                    const std::vector<std::string>& arguments) {
  std::vector<std::string> words{program.string()};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const std::string directory_name = working_directory.string();
  const pid_t child = fork();
  if (child < 0) fail("fork");
  if (child == 0) {
    const int null = open("/dev/null", O_RDWR);
    if (null < 0 || dup2(null, STDIN_FILENO) < 0 || dup2(null, STDOUT_FILENO) < 0 ||
        dup2(null, STDERR_FILENO) < 0 || chdir(directory_name.c_str()) != 0) {
      _exit(126);
    }
    execv(argv[0], argv.data());
    _exit(127);
  }
  return child;
}

int wait_for_program(pid_t child) {
  return wait_for(child);
}

void prepare_working_directory(const fs::path& experiment_directory,
                               const fs::path& working_directory) {
  fs::create_directories(working_directory);
  // Plain copies, so that damaging a file never reaches the source tree.
  for (const char* input : {"instances", "weights"}) {
    fs::copy(experiment_directory / input, working_directory / input,
             fs::copy_options::recursive | fs::copy_options::copy_symlinks);
  }
  fs::create_directory(working_directory / "ParetoFront");
  fs::create_directory(working_directory / "TimeLOG");
}

}  // namespace e2e

}  // namespace karvo
