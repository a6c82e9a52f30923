#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "report/experiment_files.hpp"

namespace karvo {

// "fronts_<n>jobs": the plot of one job count is this name with ".svg" and ".png", drawn by the
// gnuplot script of this name with ".gp".
std::string plot_name(int job_count);

// A gnuplot script drawing the non-empty fronts among `fronts` (all of `job_count` jobs),
// makespan on x and maximum tardiness on y, one marker and colour per file with a legend, into
// plot_name(job_count) + ".svg" and ".png" in gnuplot's working directory. The points are inline,
// so the script draws the same picture when run again by hand. A front of more than 10000 points
// is drawn through one point per cell of a 4000 x 4000 grid over the fronts, which looks the same
// at the picture's size and keeps a front of a million points quick to draw.
void format_plot_script(std::ostream& out, int job_count, std::span<const Front> fronts);

// The first executable file `name` in the directories of PATH; empty when there is none.
std::filesystem::path find_program(std::string_view name);

// How a program started by run_program ended.
struct ProgramOutcome {
  int status = -1;            // its exit status; -1 when it could not start or a signal ended it
  bool timed_out = false;     // stopped at the time limit
  std::string first_message;  // the first line of its output that is not blank, shortened
  int message_lines = 0;      // lines of its output that are not blank
};

// Runs `program` with the argument vector `arguments` (the first being the program's own name)
// in `directory`, without a shell, in a process group of its own, with standard input from
// /dev/null and both output streams collected into the outcome. At `time_limit` the group is
// killed.
ProgramOutcome run_program(const std::filesystem::path& program,
                           const std::vector<std::string>& arguments,
                           const std::filesystem::path& directory,
                           std::optional<std::chrono::seconds> time_limit);

// The same without a time limit; returns the exit status, or -1 when it could not be started or
// ended by a signal.
int run_program(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                const std::filesystem::path& directory);

// For every job count with at least one point: gnuplot draws its plot in `dir`/reports (created
// when missing), listed on `out`, and then the script is written beside the pictures. gnuplot
// writes under temporary names, so the earlier pictures and script stay until the new ones are
// whole, and stay for good when gnuplot fails or runs past `time_limit` (it is then stopped).
// When gnuplot is not on the PATH, the scripts are still written and one line on standard error
// says no plots were made. A directory or file that cannot be written and a failing or stopped
// gnuplot are reported on standard error and counted in diagnostics; what gnuplot says is
// summarised in that line, or in one line of its own when it draws the plot all the same.
void write_plots(const std::filesystem::path& dir, const ExperimentData& data, std::ostream& out,
                 std::chrono::seconds time_limit = std::chrono::seconds(60));

}  // namespace karvo
