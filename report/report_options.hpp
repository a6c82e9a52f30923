#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "results/front_file.hpp"

namespace karvo {

struct ReportOptions {
  std::filesystem::path dir = ".";           // the experiment's working directory
  std::optional<FrontPoint> reference;       // --ref, for every job count
  std::chrono::seconds plot_time_limit{60};  // --plot-time-limit, for each gnuplot
  bool help = false;
};

// Reads the arguments after the program name: "--dir DIR", "--ref MAKESPAN,TARDINESS" (two
// 32-bit decimal integers), "--plot-time-limit SECONDS" (1 to 86400) and "--help"; a repeated
// option takes its last value. Returns an empty string when all of them are sound, otherwise one
// line saying what is wrong.
std::string parse_report_options(std::span<const std::string_view> arguments,
                                 ReportOptions& options);

// The text printed for --help.
extern const std::string_view report_usage;

}  // namespace karvo
