#include "report/report_input.hpp"

#include "core/diagnostics.hpp"
#include "core/input_file.hpp"

namespace karvo {

std::optional<std::string> read_report_input(const std::filesystem::path& path) {
  InputFile file(path.string());
  if (!file.is_open()) {
    report_problem(path.string(), file.open_problem());
    return std::nullopt;
  }
  const std::string too_large =
      "cannot read: larger than " + std::to_string(max_report_input_bytes) + " bytes; file skipped";
  if (file.size() > max_report_input_bytes) {
    report_problem(path.string(), too_large);
    return std::nullopt;
  }
  std::string text;
  text.reserve(static_cast<std::size_t>(file.size()));
  char piece[1 << 16];
  for (std::streamsize got; (got = file.bytes().sgetn(piece, sizeof piece)) > 0;) {
    if (static_cast<std::int64_t>(text.size()) + got > max_report_input_bytes) {
      report_problem(path.string(), too_large);
      return std::nullopt;
    }
    text.append(piece, static_cast<std::size_t>(got));
  }
  if (const std::string problem = file.read_problem(); !problem.empty()) {
    report_problem(path.string(), problem);
    return std::nullopt;
  }
  return text;
}

}  // namespace karvo
