#include "study/study_options.hpp"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <vector>

namespace karvo {

namespace {

constexpr std::string_view study_only_options[] = {"--reference", "--hv-ref", "--eaf-diff",
                                                   "--no-plots"};

constexpr const char* description =
    "Reports a study: the results folders written by karvo_sweep (runs.csv, plan.toml, the front\n"
    "files and snapshots/). Per instance the fronts are normalised by the ideal and nadir points\n"
    "of the reference set; per run it computes the hypervolume, IGD+, the additive epsilon, the\n"
    "number of points, the best makespan and tardiness and, for ta001..ta120, the gaps to the\n"
    "best-known makespan and the lower bound; then summaries, Wilcoxon rank-sum tests with Holm's\n"
    "correction, A12, Friedman's test, attainment surfaces and anytime curves. Tables, CSV,\n"
    "LaTeX, Markdown, pictures and index.html go to <first folder>/reports/.\n"
    "Exit status: 0 when everything was read, 1 when a file was missing or malformed (the rest\n"
    "is still reported), 2 for bad usage.";

}  // namespace

bool is_study_invocation(std::span<const std::string_view> arguments) {
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (argument == "--dir" || argument == "--ref" || argument == "--plot-time-limit") {
      ++i;
      continue;
    }
    if (!argument.starts_with("-")) return true;
    const std::string_view name = argument.substr(0, argument.find('='));
    if (std::find(std::begin(study_only_options), std::end(study_only_options), name) !=
        std::end(study_only_options)) {
      return true;
    }
  }
  return false;
}

std::string parse_study_options(std::span<const std::string_view> arguments,
                                StudyCommand& command) {
  std::string indicators;
  for (const IndicatorInfo& indicator : indicator_list) {
    indicators += (indicators.empty() ? "" : ", ") + std::string(indicator.name);
  }
  CLI::App app{
      std::string(description) + "\nIndicators per run (indicators.csv): " + indicators + ".",
      "karvo_report"};
  std::vector<std::string> folders;
  std::vector<std::string> references;
  std::string eaf_diff;
  app.add_option("RESULTS", folders, "results folders of karvo_sweep")->required();
  app.add_option("--reference", references,
                 "INSTANCE=FILE: the reference set of INSTANCE, a front file (repeatable); "
                 "default: the non-dominated union of the instance's fronts");
  app.add_option("--hv-ref", command.options.hv_reference,
                 "hypervolume reference point in normalised units, both objectives")
      ->check(CLI::PositiveNumber)
      ->capture_default_str();
  app.add_option("--eaf-diff", eaf_diff,
                 "A,B: draw where configuration A or B attains with a probability at least 20 "
                 "points higher than the other");
  app.add_flag(
      "--no-plots", [&](std::int64_t) { command.plots = false; }, "make no pictures");
  int plot_time_limit = static_cast<int>(command.plot_time_limit.count());
  app.add_option("--plot-time-limit", plot_time_limit,
                 "seconds one gnuplot may take before it is stopped")
      ->check(CLI::Range(1, 86400))
      ->capture_default_str();
  std::vector<std::string> argv{"karvo_report"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<const char*> pointers;
  for (const std::string& argument : argv) pointers.push_back(argument.c_str());
  try {
    app.parse(static_cast<int>(pointers.size()), pointers.data());
  } catch (const CLI::CallForHelp&) {
    command.help = true;
    command.help_text = app.help();
    return {};
  } catch (const CLI::ParseError& error) {
    return std::string(error.what()) + " (see --help)";
  }
  command.plot_time_limit = std::chrono::seconds(plot_time_limit);
  for (const std::string& folder : folders) command.options.folders.emplace_back(folder);
  for (const std::string& reference : references) {
    const std::size_t equals = reference.find('=');
    if (equals == std::string::npos || equals == 0 || equals + 1 == reference.size()) {
      return "--reference '" + reference + "': expected INSTANCE=FILE";
    }
    command.options.reference_files[reference.substr(0, equals)] = reference.substr(equals + 1);
  }
  if (!eaf_diff.empty()) {
    const std::size_t comma = eaf_diff.find(',');
    if (comma == std::string::npos || comma == 0 || comma + 1 == eaf_diff.size()) {
      return "--eaf-diff '" + eaf_diff + "': expected two configurations A,B";
    }
    command.options.eaf_diff =
        std::array<std::string, 2>{eaf_diff.substr(0, comma), eaf_diff.substr(comma + 1)};
  }
  return {};
}

}  // namespace karvo
