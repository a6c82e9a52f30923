/*
 * Replaces files by way of a temporary neighbour and a rename. write_file_atomically settles which
 * file is meant, has make_temporary create the neighbour with fitting permissions, fills it
 * through write_all and hands it to commit_temporary. Where a program produces the contents
 * itself, create_temporary_beside comes first and commit_temporary after the program is done. Both
 * calls need the same path and Replacing value, since each works out the target anew.
 */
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

// O_NONBLOCK makes opening a FIFO that has no reader fail at once instead of waiting. O_NOCTTY
// keeps a terminal opened by name from becoming the controlling one.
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
    // A write that takes nothing sets no errno, so it is turned into EIO here; looping on it might
    // never end.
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
int make_temporary(const std::string& target, const struct stat* earlier, std::string& temporary,
                   Replacing replacing = Replacing::through_links) {
  temporary = replacing == Replacing::through_links
                  ? target + ".tmp.XXXXXX"
                  : target + ".karvo-" + std::to_string(::getpid()) + ".XXXXXX";
  // mkstemp overwrites the six X in the string itself, so the caller's `temporary` holds the real
  // name afterwards. The file starts with mode 0600, which the fchmod calls below widen.
  const int descriptor = ::mkstemp(temporary.data());
  if (descriptor < 0) return -1;
  if (earlier != nullptr) {
    ::fchmod(descriptor, earlier->st_mode & 07777);
  } else {
    // The mask can be read only by setting it, so it is set to 0 and put straight back. A mask of
    // 022 gives the new file 0666 & ~022 = 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(descriptor, 0666 & ~mask);
  }
  return descriptor;
}

}  // namespace

std::string write_file_atomically(const std::string& path, std::string_view contents,
                                  Replacing replacing) {
  const bool through = replacing == Replacing::through_links;
  const std::string target = through ? target_of(path) : path;
  struct stat earlier {};
  // With the_name a link is looked at itself, so it counts as not regular: its mode is not copied
  // and the rename replaces the link.
  const bool exists =
      (through ? ::stat(target.c_str(), &earlier) : ::lstat(target.c_str(), &earlier)) == 0;
  if (through && exists && !S_ISREG(earlier.st_mode)) return write_in_place(target, contents);
  const bool keeps_mode = exists && S_ISREG(earlier.st_mode);
  std::string temporary;
  const int descriptor =
      make_temporary(target, keeps_mode ? &earlier : nullptr, temporary, replacing);
  if (descriptor < 0) return failure(errno);
  int error = write_all(descriptor, contents);
  // Some file systems report a failed write only at close, so its result counts too, but an
  // earlier error is the one kept.
  if (::close(descriptor) != 0 && error == 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    return failure(error);
  }
  return commit_temporary(temporary, path, replacing);
}

bool is_replacing_temporary(std::string_view file_name) {
  const std::size_t mark = file_name.rfind(".karvo-");
  if (mark == std::string_view::npos) return false;
  // The mark is 7 characters long, and after it come the process number, a dot and mkstemp's six
  // characters. For "a.txt.karvo-412.Ab12Cd" the rest is "412.Ab12Cd": the dot is at 3 and the
  // size is 10 = 3 + 7.
  const std::string_view rest = file_name.substr(mark + 7);
  const std::size_t dot = rest.find('.');
  return dot != std::string_view::npos && dot > 0 && rest.size() == dot + 7 &&
         rest.substr(0, dot).find_first_not_of("0123456789") == std::string_view::npos;
}

std::string append_in_one_write(const std::string& path, std::string_view text,
                                Replacing replacing) {
  const int no_follow = replacing == Replacing::the_name ? O_NOFOLLOW : 0;
  const int descriptor = ::open(path.c_str(), write_flags | O_APPEND | O_CREAT | no_follow, 0666);
  if (descriptor < 0) return failure(errno);
  int error = write_all(descriptor, text);
  if (::close(descriptor) != 0 && error == 0) error = errno;
  return error == 0 ? std::string() : failure(error);
}

std::string create_temporary_beside(const std::string& path, std::string& temporary,
                                    Replacing replacing) {
  const std::string target = replacing == Replacing::through_links ? target_of(path) : path;
  // No earlier file is passed, so the temporary gets a new file's permissions even when `path`
  // exists.
  const int descriptor = make_temporary(target, nullptr, temporary, replacing);
  if (descriptor < 0) return failure(errno);
  ::close(descriptor);
  return {};
}

std::string commit_temporary(const std::string& temporary, const std::string& path,
                             Replacing replacing) {
  const std::string target = replacing == Replacing::through_links ? target_of(path) : path;
  if (std::rename(temporary.c_str(), target.c_str()) == 0) return {};
  // Saved before unlink, which may change errno.
  const int error = errno;
  ::unlink(temporary.c_str());
  return failure(error);
}

bool write_file_or_report(const std::string& path, std::string_view contents, Replacing replacing) {
  const std::string problem = write_file_atomically(path, contents, replacing);
  if (!problem.empty()) report_problem(path, problem);
  return problem.empty();
}

std::string part_file_name(const std::string& path) {
  return path + ".part" + std::to_string(::getpid());
}

}  // namespace karvo
