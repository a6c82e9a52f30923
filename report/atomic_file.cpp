/*
 * Replaces a file by writing the whole text under another name in the same directory and renaming
 * that over the target, so a failed write leaves the former file in place.
 */
#include "report/atomic_file.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>

#include "core/diagnostics.hpp"

namespace karvo {

std::filesystem::path temporary_name(const std::filesystem::path& path) {
  std::filesystem::path temporary = path;
  temporary += ".part" + std::to_string(getpid());
  return temporary;
}

bool write_file_atomically(const std::filesystem::path& path, std::string_view text) {
  const std::filesystem::path temporary = temporary_name(path);
  // Cleared so that the message below cannot show an error left by an earlier call.
  errno = 0;
  std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
  if (!out) {
    report_problem(path.string(), std::string("cannot write: ") + std::strerror(errno));
    return false;
  }
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  // Closing flushes the buffer, so a full disk shows in the stream's state before the rename.
  out.close();
  std::error_code error;
  if (!out) {
    std::filesystem::remove(temporary, error);
    report_problem(path.string(), "cannot write: write failed");
    return false;
  }
  std::filesystem::rename(temporary, path, error);
  if (error) {
    // Taken first because the remove below overwrites `error`.
    const std::string reason = error.message();
    std::filesystem::remove(temporary, error);
    report_problem(path.string(), "cannot write: " + reason);
    return false;
  }
  return true;
}

}  // namespace karvo
