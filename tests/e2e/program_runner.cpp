/*
 * Runs a program in a child process with chosen arguments, environment, standard streams and
 * resource limits, and turns the way it ended into a status and captured text. The run_program
 * functions go through run_program_with, which constructs a RunningProgram and calls finish() on
 * it; start_program and wait_for_program are a lighter pair for a process whose output is
 * discarded. Failures in the parent throw, while a child that cannot be set up exits with 126 and
 * one that cannot be executed with 127. prepare_working_directory has to come before a run that
 * needs the input files.
 */
#include "tests/e2e/program_runner.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "tests/support/scratch_directory.hpp"

// POSIX leaves the declaration of this variable to the program that uses it.
extern char** environ;

namespace karvo {

namespace fs = std::filesystem;

namespace e2e {

namespace {

// Reads errno itself, so call it directly after the failing call, before anything else can
// overwrite the value.
[[noreturn]] void fail(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

// The test's environment with `additions` put in. A preloaded library must come before the
// sanitizer runtime of a sanitized program, which that runtime then has to be told.
std::vector<std::string> environment_with(const std::vector<std::string>& additions) {
  // Keyed by variable name, so an addition replaces an inherited variable instead of appearing
  // beside it; "A=b=c" is filed under "A".
  std::map<std::string, std::string> variables;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    variables[text.substr(0, text.find('='))] = text;
  }
  for (const std::string& addition : additions) {
    const std::string name = addition.substr(0, addition.find('='));
    variables[name] = addition;
    if (name == "LD_PRELOAD") {
      const auto asan = variables.find("ASAN_OPTIONS");
      // Existing options are kept: "ASAN_OPTIONS=x=1" becomes
      // "ASAN_OPTIONS=x=1:verify_asan_link_order=0". An ASAN_OPTIONS addition has to precede
      // LD_PRELOAD in the list, because a later one replaces this entry.
      variables["ASAN_OPTIONS"] = (asan != variables.end() ? asan->second + ":" : "ASAN_OPTIONS=") +
                                  "verify_asan_link_order=0";
    }
  }
  std::vector<std::string> environment;
  for (const auto& [name, text] : variables) environment.push_back(text);
  return environment;
}

// Returns the reading end and leaves the writing end in ends[1]. Close-on-exec keeps both out of
// the executed program; the copies dup2 makes do not inherit that flag.
int open_pipe(int ends[2]) {
  if (::pipe2(ends, O_CLOEXEC) != 0) fail("pipe");
  return ends[0];
}

// Reads what is waiting; false at the end.
bool drain(int descriptor, std::string& into) {
  char piece[4096];
  const ssize_t got = ::read(descriptor, piece, sizeof piece);
  // An interrupted read counts as "not at the end", so the caller polls again; other errors end
  // the stream.
  if (got < 0) return errno == EINTR;
  into.append(piece, static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
  return got > 0;
}

}  // namespace

RunningProgram::RunningProgram(const fs::path& program, const fs::path& working_directory,
                               const RunOptions& options) {
  // The child changes directory before execve, so a relative program path is resolved from the
  // working directory, not from the test's own.
  const std::string program_name = program.string();
  const std::string directory_name = working_directory.string();
  std::vector<std::string> arguments{program_name};
  arguments.insert(arguments.end(), options.arguments.begin(), options.arguments.end());
  // These pointers refer into the strings of `arguments`, which must not change until the fork.
  // Everything that allocates is built here because the child may not do it.
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  std::vector<std::string> environment = environment_with(options.environment);
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);

  int output_ends[2] = {-1, -1};
  int error_ends[2] = {-1, -1};
  // output_pipe_ stays -1 in the other modes, which is how finish() knows there is no output to
  // collect.
  if (options.output == Output::captured) output_pipe_ = open_pipe(output_ends);
  if (options.output == Output::pipe_without_reader) {
    ::close(open_pipe(output_ends));
    output_ends[0] = -1;
  }
  error_pipe_ = open_pipe(error_ends);

  pid_ = fork();
  if (pid_ < 0) fail("fork");
  if (pid_ == 0) {
    // Only async-signal-safe calls between fork and exec.
    const int input =
        options.input_descriptor >= 0 ? options.input_descriptor : ::open("/dev/null", O_RDONLY);
    int output = -1;
    switch (options.output) {
      case Output::captured:
      case Output::pipe_without_reader:
        output = output_ends[1];
        break;
      case Output::full_device:
        output = ::open("/dev/full", O_WRONLY);
        break;
      case Output::descriptor:
        output = options.output_descriptor;
        break;
      case Output::closed:
        break;
    }
    if (input < 0 || ::dup2(input, STDIN_FILENO) < 0 || ::dup2(error_ends[1], STDERR_FILENO) < 0 ||
        ::chdir(directory_name.c_str()) != 0) {
      // _exit skips the exit handlers and the stdio buffers inherited from the test process, which
      // exit would run and flush a second time.
      _exit(126);
    }
    if (options.output == Output::closed) {
      ::close(STDOUT_FILENO);
    } else if (output < 0 || ::dup2(output, STDOUT_FILENO) < 0) {
      _exit(126);
    }
    // Limits come last, after the descriptors and directory are in place, and set both the soft
    // and the hard value, so an unprivileged program cannot raise them again.
    if (options.file_size_limit) {
      const rlimit limit{*options.file_size_limit, *options.file_size_limit};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
    }
    if (options.address_space_limit) {
      const rlimit limit{*options.address_space_limit, *options.address_space_limit};
      if (::setrlimit(RLIMIT_AS, &limit) != 0) _exit(126);
    }
    ::execve(program_name.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  // The parent must give up its writing ends: while one stays open, the pipes never report their
  // end and finish() would wait forever.
  if (output_ends[1] >= 0) ::close(output_ends[1]);
  ::close(error_ends[1]);
}

RunningProgram::~RunningProgram() {
  // Still positive only if finish() did not reap the child. waitpid after the kill keeps it from
  // remaining as a zombie.
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (output_pipe_ >= 0) ::close(output_pipe_);
  if (error_pipe_ >= 0) ::close(error_pipe_);
}

// Call it once per object: afterwards pid_ is -1, which wait4 would take to mean any child of the
// test.
ProgramResult RunningProgram::finish() {
  ProgramResult result;
  // Both pipes are polled together, since a program blocked on a full error pipe would never
  // finish the output being read.
  std::vector<pollfd> open;
  if (output_pipe_ >= 0) open.push_back({output_pipe_, POLLIN, 0});
  open.push_back({error_pipe_, POLLIN, 0});
  while (!open.empty()) {
    if (::poll(open.data(), open.size(), -1) < 0) {
      if (errno == EINTR) continue;
      fail("poll");
    }
    // Goes backwards so that erasing an entry does not shift those still to be visited. A hang-up
    // also sets revents, and the read that follows then returns 0 and removes the pipe.
    for (std::size_t i = open.size(); i-- > 0;) {
      if (open[i].revents == 0) continue;
      std::string& into =
          open[i].fd == output_pipe_ ? result.standard_output : result.standard_error;
      if (!drain(open[i].fd, into)) open.erase(open.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  int status = 0;
  rusage usage{};
  // wait4 rather than waitpid, because it also delivers the child's resource usage, from which the
  // peak memory is taken.
  while (::wait4(pid_, &status, 0, &usage) < 0) {
    if (errno != EINTR) fail("wait4");
  }
  // The kernel may reuse the id once the child is reaped, so the destructor must no longer signal
  // it.
  pid_ = -1;
  if (WIFEXITED(status)) result.exit_status = WEXITSTATUS(status);
  // A program ended by SIGKILL, signal 9, gives 128 + 9 = 137, as a shell reports it.
  if (WIFSIGNALED(status)) result.exit_status = 128 + WTERMSIG(status);
  result.peak_memory_kb = usage.ru_maxrss;
  return result;
}

ProgramResult run_program_with(const fs::path& program, const fs::path& working_directory,
                               const RunOptions& options) {
  RunningProgram running(program, working_directory, options);
  return running.finish();
}

ProgramResult run_program(const fs::path& program, const fs::path& working_directory) {
  return run_program_with(program, working_directory, {});
}

ProgramResult run_program(const fs::path& program, const fs::path& working_directory,
                          const std::vector<std::string>& arguments) {
  RunOptions options;
  options.arguments = arguments;
  return run_program_with(program, working_directory, options);
}

// The caller owns the returned id and has to pass it to wait_for_program, or the ended child stays
// a zombie.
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
  int status = 0;
  // A signal handled by the test can interrupt the wait, which is then simply repeated.
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) fail("waitpid");
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// Expects a directory without earlier copies: fs::copy is given no overwrite option and throws
// when a target file already exists.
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
