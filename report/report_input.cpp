/*
 * Reads one file whole and returns its text, or passes the problem to report_problem and returns
 * none.
 */
#include "report/report_input.hpp"

#include "core/diagnostics.hpp"
#include "core/input_file.hpp"

namespace karvo {

std::optional<std::string> read_report_input(const std::filesystem::path& path) {
  std::string text;
  std::string problem = read_whole_file(path.string(), max_report_input_bytes, text);
  if (problem.empty()) return text;
  // Only the size refusal gets this suffix; other problems are reported as they come.
  if (problem == larger_than_problem(max_report_input_bytes)) problem += "; file skipped";
  report_problem(path.string(), problem);
  return std::nullopt;
}

}  // namespace karvo
