#pragma once

#include <filesystem>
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
// so the script draws the same picture when run again by hand.
void format_plot_script(std::ostream& out, int job_count, std::span<const Front> fronts);

// The first executable file `name` in the directories of PATH; empty when there is none.
std::filesystem::path find_program(std::string_view name);

// Runs `program` with the argument vector `arguments` (the first being the program's own name)
// in `directory`, without a shell, and waits for it. Returns its exit status, or -1 when it
// could not be started or ended by a signal.
int run_program(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                const std::filesystem::path& directory);

// For every job count with at least one point: writes its script into `dir`/reports (created when
// missing) and runs gnuplot on it there, listing each plot made on `out`. When gnuplot is not on
// the PATH, the scripts are still written and one line on standard error says no plots were made.
// A directory or script that cannot be written and a failing gnuplot are reported on standard
// error and counted in diagnostics.
void write_plots(const std::filesystem::path& dir, const ExperimentData& data, std::ostream& out);

}  // namespace karvo
