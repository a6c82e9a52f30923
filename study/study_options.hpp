#pragma once

#include <chrono>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/limits.hpp"
#include "study/study_analysis.hpp"
#include "study/study_plots.hpp"

namespace CLI {
class App;
}

namespace karvo {

struct StudyCommand {
  StudyOptions options;
  bool plots = true;                                           // --no-plots leaves out the pictures
  std::chrono::seconds plot_time_limit{default_plot_seconds};  // --plot-time-limit, per gnuplot
  // --formats: the file formats of every picture, in the order given.
  std::vector<PictureFormat> picture_formats{PictureFormat::svg, PictureFormat::png,
                                             PictureFormat::pdf};
  bool help = false;
};

// The study report's options as the command line gave them, before they are checked together.
struct StudyArguments {
  std::vector<std::string> folders;  // RESULTS
  std::vector<std::string> references;
  std::vector<std::string> fronts;
  std::vector<std::string> labels;
  std::string eaf_diff;
  std::vector<std::string> attainment;
  std::string control;
  std::string bounds;
  std::string out;
  double hv_reference = StudyOptions{}.hv_reference;
  bool no_plots = false;
  std::string formats;
  bool partial = false;
  int plot_time_limit = default_plot_seconds;
};

// Declares the study report's arguments on `app`, with its description: the results folders
// (RESULTS), its options and --plot-time-limit. Parsing fills `arguments`; --hv-ref and
// --plot-time-limit are checked as they are read.
void declare_study_options(CLI::App& app, StudyArguments& arguments);

// Parses the study report's arguments (after the program name). Returns an empty string when they
// are sound, otherwise one line saying what is wrong.
std::string parse_study_options(std::span<const std::string_view> arguments, StudyCommand& command);

}  // namespace karvo
