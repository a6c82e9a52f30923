#include "core/process_output.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <iostream>
#include <streambuf>
#include <string>

#include "core/diagnostics.hpp"
#include "core/process_state.hpp"

namespace karvo {

namespace {

// Whether a failed write to standard output has been reported.
struct StandardOutputLoss {
  bool reported = false;
};
ProcessWide<StandardOutputLoss> standard_output_loss;

// Standard output for std::cout: the bytes go to descriptor 1 in pieces, as a text stream's
// would, and the error of a failed write is kept to be reported.
class StandardOutputBuffer : public std::streambuf {
 public:
  StandardOutputBuffer() { setp(piece_, piece_ + sizeof piece_); }
  int error = 0;

 protected:
  int_type overflow(int_type c) override {
    if (sync() != 0) return traits_type::eof();
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
  }

  int sync() override {
    const char* next = pbase();
    while (next < pptr()) {
      const ssize_t written = ::write(STDOUT_FILENO, next, static_cast<std::size_t>(pptr() - next));
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) {
        error = written < 0 ? errno : EIO;
        setp(piece_, piece_ + sizeof piece_);  // what could not be written is dropped
        return -1;
      }
      next += written;
    }
    setp(piece_, piece_ + sizeof piece_);
    return 0;
  }

 private:
  char piece_[8192];
};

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
  // Never destroyed: std::cout is flushed at exit after the destructors of statics have run.
  std::cout.rdbuf(new StandardOutputBuffer);
}

bool standard_output_reader_left() {
  std::cout.flush();
  const auto* buffer = dynamic_cast<const StandardOutputBuffer*>(std::cout.rdbuf());
  return !std::cout && buffer != nullptr && buffer->error == EPIPE;
}

bool check_standard_output() {
  std::cout.flush();
  if (std::cout) return true;
  if (!standard_output_loss.reported) {
    standard_output_loss.reported = true;
    const auto* buffer = dynamic_cast<const StandardOutputBuffer*>(std::cout.rdbuf());
    const int error = buffer != nullptr ? buffer->error : 0;
    report_problem("standard output", std::string("cannot write: ") +
                                          (error != 0 ? std::strerror(error) : "write failed"));
  }
  return false;
}

}  // namespace karvo
