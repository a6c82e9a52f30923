#pragma once

#include <string>
#include <string_view>

// Result files that are whole under their final names: a file is replaced through a temporary
// file in the same directory and a rename, and a line is appended in one write. Each function
// returns an empty string on success, otherwise the reason, "cannot write: <reason>", for the
// caller to report under the final name.

namespace karvo {

// Writes `contents` to a temporary file beside `path` and renames it to `path`, so that a file
// under its final name is always whole: an earlier file of that name stays until the new one is
// complete, and on any failure the temporary file is removed and the earlier file kept. Where
// `path` is a symbolic link, the file it points to is replaced and the link kept. Where it names
// something other than a regular file (a device such as /dev/full, a FIFO), the contents are
// written to it directly, without waiting: a FIFO without a reader is a failure.
std::string write_file_atomically(const std::string& path, std::string_view contents);

// write_file_atomically that reports a failure on standard error ("<path>: cannot write: ...")
// and counts it; returns whether the file was written.
bool write_file_or_report(const std::string& path, std::string_view contents);

// The name under which another program (gnuplot) writes a file that is renamed to `path` once
// whole: "<path>.part<process id>", so that only this process's leftovers bear its number.
std::string part_file_name(const std::string& path);

// Appends `text` to `path` (created when missing) in one write, so that the lines of processes
// appending to the same file never mix. Never waits on a FIFO.
std::string append_in_one_write(const std::string& path, std::string_view text);

// Creates an empty temporary file beside `path`, named "<path>.tmp.XXXXXX" as
// write_file_atomically names its own, for a program that writes it by name; its name goes to
// `temporary`.
std::string create_temporary_beside(const std::string& path, std::string& temporary);

// Renames the whole file `temporary`, made by create_temporary_beside, to `path` (following a
// symbolic link at `path` as write_file_atomically does); on failure removes `temporary`.
std::string commit_temporary(const std::string& temporary, const std::string& path);

}  // namespace karvo
