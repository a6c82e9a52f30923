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
