/*
 * Formats a run's seconds as one complete line, hands it to a single append and reports the
 * problem text that comes back, an empty one meaning success.
 */
#include "results/time_log.hpp"

#include <sstream>

#include "core/atomic_file.hpp"
#include "core/diagnostics.hpp"

namespace karvo {

std::string time_log_line(double seconds) {
  std::ostringstream line;
  line << seconds << '\n';
  return line.str();
}

bool append_time_log(const std::string& path, double seconds, Replacing replacing) {
  const std::string problem = append_in_one_write(path, time_log_line(seconds), replacing);
  if (!problem.empty()) report_problem(path, problem);
  return problem.empty();
}

}  // namespace karvo
