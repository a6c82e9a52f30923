#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/limits.hpp"
#include "results/front_file.hpp"

namespace CLI {
class App;
}

namespace karvo {

struct ReportOptions {
  std::filesystem::path dir = ".";                             // the experiment's working directory
  std::optional<FrontPoint> reference;                         // --ref, for every job count
  std::chrono::seconds plot_time_limit{default_plot_seconds};  // --plot-time-limit, per gnuplot
  bool help = false;
};

// The experiment report's options as the command line gave them: each (option, value), in order.
struct ReportArguments {
  std::vector<std::pair<std::string, std::string>> given;
};

// Declares the experiment report's options on `app`, with its description: --dir DIR,
// --ref MAKESPAN,TARDINESS and --plot-time-limit SECONDS, each taking the argument after it as
// its value. Parsing appends each option given to `arguments`.
void declare_report_options(CLI::App& app, ReportArguments& arguments);

// Reads the arguments after the program name with the options of declare_report_options and
// --help (or -h); a repeated option takes its last value. --ref takes two 32-bit decimal
// integers, --plot-time-limit whole seconds from 1 to 86400. Returns an empty string when all of
// them are sound, otherwise one line saying what is wrong: the first argument that is not one of
// them, an option without its value, or the first value that is not sound.
std::string parse_report_options(std::span<const std::string_view> arguments,
                                 ReportOptions& options);

}  // namespace karvo
