/*
 * Formats an archive's front or a run time in memory, then hands the complete text to one write
 * call; snapshot text arrives ready-made. That call returns a problem description, and an empty
 * one means success, which written turns into the boolean result after reporting any failure.
 */
#include "archive/result_files.hpp"

#include <sstream>

#include "core/atomic_file.hpp"
#include "core/diagnostics.hpp"
#include "core/settings.hpp"

namespace karvo {

namespace {

// Reports the problem a writer met, if any; returns whether the file was written.
bool written(const std::string& file_name, const std::string& problem) {
  if (!problem.empty()) report_problem(file_name, problem);
  return problem.empty();
}

}  // namespace

void format_front(std::ostream& out, const NondominatedArchive& archive) {
  // An empty archive gives no lines at all. Slots past objective_count are left out, and the last
  // value also gets its tab: 1200 and 35 print as 1200, tab, 35, tab, newline.
  for (const ArchiveNode* node = archive.first(); node != nullptr; node = node->next) {
    for (int k = 0; k < settings.preset.objective_count; ++k)
      out << node->member.objectives[k] << '\t';
    out << '\n';
  }
}

void format_time_log_line(std::ostream& out, double seconds) {
  out << seconds << '\n';
}

bool write_front(const NondominatedArchive& archive, const std::string& file_name) {
  std::ostringstream front;
  format_front(front, archive);
  return written(file_name, write_file_atomically(file_name, front.str()));
}

bool append_time_log(const std::string& file_name, double seconds) {
  std::ostringstream line;
  format_time_log_line(line, seconds);
  return written(file_name, append_in_one_write(file_name, line.str()));
}

bool write_snapshots(const std::string& file_name, const std::string& text) {
  return written(file_name, write_file_atomically(file_name, text));
}

}  // namespace karvo
