#include "core/process_output.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <iostream>
#include <string>

#include "core/diagnostics.hpp"

namespace karvo {

namespace {

bool standard_output_reported = false;

// Gives `descriptor` to /dev/null when the process was started without it.
void occupy_if_closed(int descriptor, int flags) {
  if (::fcntl(descriptor, F_GETFD) >= 0 || errno != EBADF) return;
  const int opened = ::open("/dev/null", flags);
  if (opened >= 0 && opened != descriptor) {
    ::dup2(opened, descriptor);
    ::close(opened);
  }
}

}  // namespace

void prepare_process_output() {
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  // In order: open() takes the lowest free number.
  occupy_if_closed(STDIN_FILENO, O_RDONLY);
  occupy_if_closed(STDOUT_FILENO, O_RDONLY);
  occupy_if_closed(STDERR_FILENO, O_WRONLY);
}

bool check_standard_output() {
  errno = 0;
  std::cout.flush();
  if (std::cout) return true;
  if (!standard_output_reported) {
    standard_output_reported = true;
    const int error = errno;
    report_problem("standard output", std::string("cannot write: ") +
                                          (error != 0 ? std::strerror(error) : "write failed"));
  }
  return false;
}

}  // namespace karvo
