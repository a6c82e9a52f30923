#pragma once

#include <chrono>
#include <span>
#include <string>
#include <string_view>

#include "study/study_analysis.hpp"

namespace karvo {

// Whether the arguments ask for a study report: some argument is a results folder (not an option
// and not the value of --dir or --ref) or an option only the study report knows. Otherwise they
// are the legacy "--dir" report's.
bool is_study_invocation(std::span<const std::string_view> arguments);

struct StudyCommand {
  StudyOptions options;
  bool plots = true;                         // --no-plots leaves out the pictures
  std::chrono::seconds plot_time_limit{60};  // --plot-time-limit, for each gnuplot
  bool help = false;
  std::string help_text;
};

// Parses the study report's arguments (after the program name). Returns an empty string when they
// are sound, otherwise one line saying what is wrong.
std::string parse_study_options(std::span<const std::string_view> arguments, StudyCommand& command);

}  // namespace karvo
