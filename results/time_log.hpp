#pragma once

#include <string>

#include "core/atomic_file.hpp"

// A time log: one line per run, its wall-clock seconds with the stream's default formatting
// (37 prints as 37), appended in one write so that programs sharing the log never mix lines.

namespace karvo {

std::string time_log_line(double seconds);

// Appends the line of `seconds` to the log at `path`; a failure is reported on standard error
// ("<path>: cannot write: <reason>") and counted. Returns whether the line reached the file.
// With Replacing::the_name a symbolic link at `path` is not followed: the write fails.
bool append_time_log(const std::string& path, double seconds,
                     Replacing replacing = Replacing::through_links);

}  // namespace karvo
