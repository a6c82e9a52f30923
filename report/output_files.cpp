/*
 * Passes the report's files to core's atomic writer and turns the problem text it returns, empty
 * on success, into a counted report and a bool.
 */
#include "report/output_files.hpp"

#include <unistd.h>

#include <string>

#include "core/atomic_file.hpp"
#include "core/diagnostics.hpp"

namespace karvo {

bool write_report_file(const std::filesystem::path& path, std::string_view text) {
  const std::string problem = write_file_atomically(path.string(), text);
  if (problem.empty()) return true;
  report_problem(path.string(), problem);
  return false;
}

std::filesystem::path temporary_name(const std::filesystem::path& path) {
  std::filesystem::path temporary = path;
  // The process id keeps two reports running at once on different names.
  temporary += ".part" + std::to_string(getpid());
  return temporary;
}

}  // namespace karvo
