#pragma once

// How a program of the project treats its output: a failed write is an error it reports and
// counts, never a signal that ends it.

namespace karvo {

// To be called first in main. Ignores the signals a failed write raises (SIGPIPE at a pipe
// without reader, SIGXFSZ beyond the file-size limit), so that the write fails with an error the
// program reports before going on. A standard descriptor the process was started without is
// taken by /dev/null, so that no file the program opens can take its number; standard output
// gets it read-only, so that the trace still fails to be written and is reported. std::cout then
// writes to descriptor 1 through a buffer of its own that keeps the error of a failed write.
void prepare_process_output();

// Flushes standard output. The first time it has failed, reports "standard output: cannot
// write: <reason>" in one line on standard error and counts the problem. Returns whether
// everything written to standard output so far has reached it.
bool check_standard_output();

// Flushes standard output, and tells whether it was lost because its reader closed the pipe
// (`karvo_sweep --list | head`), without reporting it: what a listing's reader did not read it
// did not want.
bool standard_output_reader_left();

}  // namespace karvo
