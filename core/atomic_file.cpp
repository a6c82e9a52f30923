#include "core/atomic_file.hpp"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/diagnostics.hpp"

namespace karvo {

namespace {

constexpr int write_flags = O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

std::string failure(int error) {
  return std::string("cannot write: ") + (error != 0 ? std::strerror(error) : "write failed");
}

// Writes all of `contents`, in one write call unless the system takes less; 0 on success,
// otherwise the error.
int write_all(int descriptor, std::string_view contents) {
  while (!contents.empty()) {
    const ssize_t written = ::write(descriptor, contents.data(), contents.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return written < 0 ? errno : EIO;
    contents.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

// The path a result for `path` is written to: the file itself, or the file a symbolic link
// there points to, so that replacing it keeps the link.
std::string target_of(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, error))) return path;
  const std::filesystem::path target = std::filesystem::weakly_canonical(path, error);
  return error ? path : target.string();
}

// Writes to a device or FIFO in place: no temporary file can stand in for it.
std::string write_in_place(const std::string& target, std::string_view contents) {
  const int descriptor = ::open(target.c_str(), write_flags);
  if (descriptor < 0) return failure(errno);
  const int error = write_all(descriptor, contents);
  const int close_error = ::close(descriptor) != 0 ? errno : 0;
  if (error != 0 || close_error != 0) return failure(error != 0 ? error : close_error);
  return {};
}

// mkstemp's file for `target`, with the permissions of the file it replaces or, for a new
// one, those an ordinary open would give; -1 with errno set when it cannot be made.
int make_temporary(const std::string& target, const struct stat* earlier, std::string& temporary) {
  temporary = target + ".tmp.XXXXXX";
  const int descriptor = ::mkstemp(temporary.data());
  if (descriptor < 0) return -1;
  if (earlier != nullptr) {
    ::fchmod(descriptor, earlier->st_mode & 07777);
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(descriptor, 0666 & ~mask);
  }
  return descriptor;
}

}  // namespace

std::string write_file_atomically(const std::string& path, std::string_view contents) {
  const std::string target = target_of(path);
  struct stat earlier {};
  const bool exists = ::stat(target.c_str(), &earlier) == 0;
  if (exists && !S_ISREG(earlier.st_mode)) return write_in_place(target, contents);
  std::string temporary;
  const int descriptor = make_temporary(target, exists ? &earlier : nullptr, temporary);
  if (descriptor < 0) return failure(errno);
  int error = write_all(descriptor, contents);
  if (::close(descriptor) != 0 && error == 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    return failure(error);
  }
  return commit_temporary(temporary, path);
}

std::string append_in_one_write(const std::string& path, std::string_view text) {
  const int descriptor = ::open(path.c_str(), write_flags | O_APPEND | O_CREAT, 0666);
  if (descriptor < 0) return failure(errno);
  int error = write_all(descriptor, text);
  if (::close(descriptor) != 0 && error == 0) error = errno;
  return error == 0 ? std::string() : failure(error);
}

std::string create_temporary_beside(const std::string& path, std::string& temporary) {
  const int descriptor = make_temporary(target_of(path), nullptr, temporary);
  if (descriptor < 0) return failure(errno);
  ::close(descriptor);
  return {};
}

std::string commit_temporary(const std::string& temporary, const std::string& path) {
  if (std::rename(temporary.c_str(), target_of(path).c_str()) == 0) return {};
  const int error = errno;
  ::unlink(temporary.c_str());
  return failure(error);
}

bool write_file_or_report(const std::string& path, std::string_view contents) {
  const std::string problem = write_file_atomically(path, contents);
  if (!problem.empty()) report_problem(path, problem);
  return problem.empty();
}

std::string part_file_name(const std::string& path) {
  return path + ".part" + std::to_string(::getpid());
}

}  // namespace karvo
