/*
 * Opens regular files and serves their bytes through a stream buffer that calls read itself.
 * Outcomes travel as one-line texts, an empty one meaning success. Since a streambuf can signal no
 * more than end of file, underflow keeps the errno aside, so a caller drains bytes() first and
 * asks read_problem() afterwards, as read_whole_file does.
 */
#include "core/input_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/diagnostics.hpp"

namespace karvo {

namespace {

constexpr std::size_t piece_size = std::size_t{1} << 16;

std::string describe_file_type(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "a special file";
}

// What InputFile says of a file of this status that is not a regular one; empty for one that is.
std::string not_regular_problem(const struct stat& status) {
  if (S_ISREG(status.st_mode)) return {};
  return "cannot open: " + describe_file_type(status.st_mode) + ", not a regular file";
}

}  // namespace

InputFile::InputFile(const std::string& path) {
  // O_NONBLOCK: opening a FIFO without a writer would otherwise wait for one.
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) {
    open_problem_ = std::string("cannot open: ") + std::strerror(errno);
    return;
  }
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) {
    open_problem_ = std::string("cannot open: ") + std::strerror(errno);
  } else {
    // Judged from the open descriptor, not the path, so the status is that of the very file to be
    // read.
    open_problem_ = not_regular_problem(status);
  }
  if (!open_problem_.empty()) {
    ::close(descriptor);
    return;
  }
  size_ = status.st_size;
  // Handed over only once the file is accepted; until then it stays -1 and the destructor closes
  // nothing.
  buffer_.descriptor = descriptor;
}

InputFile::~InputFile() {
  if (buffer_.descriptor >= 0) ::close(buffer_.descriptor);
}

std::string InputFile::read_problem() const {
  if (buffer_.error == 0) return {};
  return std::string("cannot read: ") + std::strerror(buffer_.error);
}

InputFile::Buffer::int_type InputFile::Buffer::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  // An error or an end once met is final: later calls return eof without another read.
  if (descriptor < 0 || error != 0 || at_end) return traits_type::eof();
  if (!piece_) piece_ = std::make_unique_for_overwrite<char[]>(piece_size);
  for (;;) {
    const ssize_t got = ::read(descriptor, piece_.get(), piece_size);
    // A signal that interrupts the read before any byte arrives is no error, so the read is
    // repeated.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) error = errno;
    at_end = got == 0;
    if (got <= 0) return traits_type::eof();
    setg(piece_.get(), piece_.get(), piece_.get() + got);
    return traits_type::to_int_type(*gptr());
  }
}

std::string regular_file_size(const std::string& path, std::int64_t& size) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0)
    return std::string("cannot open: ") + std::strerror(errno);
  // Set even when the path is then refused, but left untouched when stat fails.
  size = status.st_size;
  return not_regular_problem(status);
}

std::string larger_than_problem(std::int64_t limit) {
  return "cannot read: larger than " + std::to_string(limit) + " bytes";
}

std::string read_whole_file(const std::string& path, std::int64_t limit, std::string& text) {
  InputFile file(path);
  if (!file.is_open()) return file.open_problem();
  if (file.size() > limit) return larger_than_problem(limit);
  text.clear();
  text.reserve(static_cast<std::size_t>(file.size()));
  char piece[1 << 16];
  for (std::streamsize got; (got = file.bytes().sgetn(piece, sizeof piece)) > 0;) {
    // The file may have grown since its size was checked. With a limit of 100000, a first piece of
    // 65536 bytes is kept and a second full one, making 131072, is refused before the append;
    // `text` then still holds the first.
    if (static_cast<std::int64_t>(text.size()) + got > limit) return larger_than_problem(limit);
    text.append(piece, static_cast<std::size_t>(got));
  }
  // The loop ends alike at the end of the file and at a read error; this tells them apart.
  return file.read_problem();
}

std::optional<std::string> read_file_or_report(const std::string& path, std::int64_t limit) {
  std::string text;
  std::string problem = read_whole_file(path, limit, text);
  if (problem.empty()) return text;
  if (problem == larger_than_problem(limit)) problem += "; file skipped";
  report_problem(path, problem);
  return std::nullopt;
}

}  // namespace karvo
