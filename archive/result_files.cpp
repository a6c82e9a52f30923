#include "archive/result_files.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "core/atomic_file.hpp"
#include "core/diagnostics.hpp"
#include "core/settings.hpp"

namespace karvo {

namespace {

// Opens `file_name` with `mode`, lets `format` write into it and checks the stream after the
// last write and after closing, so that a full device or a failed open is reported.
template <typename Format>
bool write_file(const std::string& file_name, std::ios::openmode mode, Format format) {
  errno = 0;
  std::ofstream file(file_name, mode);
  if (!file) {
    report_problem(file_name, std::string("cannot write: ") + std::strerror(errno));
    return false;
  }
  format(file);
  file.flush();
  const bool written = static_cast<bool>(file);
  const int write_errno = errno;
  file.close();
  if (!written || !file) {
    const int error = written ? errno : write_errno;
    report_problem(file_name, std::string("cannot write: ") +
                                  (error != 0 ? std::strerror(error) : "write failed"));
    return false;
  }
  return true;
}

}  // namespace

void format_front(std::ostream& out, const NondominatedArchive& archive) {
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
  return write_file(file_name, std::ios::out | std::ios::trunc,
                    [&](std::ostream& out) { format_front(out, archive); });
}

bool append_time_log(const std::string& file_name, double seconds) {
  return write_file(file_name, std::ios::out | std::ios::app,
                    [&](std::ostream& out) { format_time_log_line(out, seconds); });
}

bool write_snapshots(const std::string& file_name, const std::string& text) {
  const std::string problem = write_file_atomically(file_name, text);
  if (!problem.empty()) report_problem(file_name, problem);
  return problem.empty();
}

}  // namespace karvo
