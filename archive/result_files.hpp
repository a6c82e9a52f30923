#pragma once

#include <ostream>
#include <string>

#include "archive/nondominated_archive.hpp"

namespace karvo {

// One line per member, newest first: each of the objective_count objectives followed by a tab,
// then a newline.
void format_front(std::ostream& out, const NondominatedArchive& archive);

// The seconds with the stream's default formatting (37 prints as 37), then a newline.
void format_time_log_line(std::ostream& out, double seconds);

// Writes the front file whole: through a temporary file beside it and a rename, so that an
// earlier front stays under the name until the new one is complete, and stays for good when the
// new one cannot be written. A file that cannot be written is reported on standard error in one
// line, "<file>: cannot write: <reason>"; returns whether the front reached the file.
bool write_front(const NondominatedArchive& archive, const std::string& file_name);

// Writes the snapshots a run recorded (see engine/snapshots.hpp) under a temporary name and
// renames it; reports and returns false as write_front does.
bool write_snapshots(const std::string& file_name, const std::string& text);

// Appends one line to the time log in one write, so that programs sharing the log never mix
// their lines; reports and returns false as write_front does.
bool append_time_log(const std::string& file_name, double seconds);

}  // namespace karvo
