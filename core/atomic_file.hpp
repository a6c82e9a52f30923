#pragma once

#include <string>
#include <string_view>

// Result files that are whole under their final names: a file is replaced through a temporary
// file in the same directory and a rename, and a line is appended in one write. Each function
// returns an empty string on success, otherwise the reason, "cannot write: <reason>", for the
// caller to report under the final name.

namespace karvo {

// What a new file does with what its name names already.
enum class Replacing {
  // The two programs' way: a symbolic link's target is replaced and the link kept; a device or a
  // FIFO is written in place. Temporaries are "<path>.tmp.XXXXXX".
  through_links,
  // The name itself gets the new regular file, whatever it named (a link, a device, a FIFO), so
  // that nothing outside the folder is written. Temporaries are "<path>.karvo-<pid>.XXXXXX":
  // the karvo_sweep_temporary prefix and the writing process's number.
  the_name,
};

// Writes `contents` to a temporary file beside `path` and renames it to `path`, so that a file
// under its final name is always whole: an earlier file of that name stays until the new one is
// complete, and on any failure the temporary file is removed and the earlier file kept. With
// Replacing::through_links, where `path` is a symbolic link the file it points to is replaced and
// the link kept, and where it names something other than a regular file (a device such as
// /dev/full, a FIFO) the contents are written to it directly, without waiting: a FIFO without a
// reader is a failure.
std::string write_file_atomically(const std::string& path, std::string_view contents,
                                  Replacing replacing = Replacing::through_links);

// write_file_atomically that reports a failure on standard error ("<path>: cannot write: ...")
// and counts it; returns whether the file was written.
bool write_file_or_report(const std::string& path, std::string_view contents,
                          Replacing replacing = Replacing::through_links);

// Whether `file_name` (without its folder) is a temporary of Replacing::the_name, of any process.
bool is_replacing_temporary(std::string_view file_name);

// The name under which another program (gnuplot) writes a file that is renamed to `path` once
// whole: "<path>.part<process id>", so that only this process's leftovers bear its number.
std::string part_file_name(const std::string& path);

// Appends `text` to `path` (created when missing) in one write, so that the lines of processes
// appending to the same file never mix. Never waits on a FIFO. With Replacing::the_name a
// symbolic link at `path` is not followed: the write fails.
std::string append_in_one_write(const std::string& path, std::string_view text,
                                Replacing replacing = Replacing::through_links);

// Creates an empty temporary file beside `path`, named "<path>.tmp.XXXXXX" as
// write_file_atomically names its own, for a program that writes it by name; its name goes to
// `temporary`.
std::string create_temporary_beside(const std::string& path, std::string& temporary,
                                    Replacing replacing = Replacing::through_links);

// Renames the whole file `temporary`, made by create_temporary_beside, to `path` (following a
// symbolic link at `path` with Replacing::through_links, as write_file_atomically does); on
// failure removes `temporary`.
std::string commit_temporary(const std::string& temporary, const std::string& path,
                             Replacing replacing = Replacing::through_links);

}  // namespace karvo
