/*
 * Decides whether a command line asks for the study report and turns its arguments into a
 * StudyCommand. Parsing goes in two stages: CLI11 first collects raw strings into local variables,
 * apart from the hypervolume reference and the picture switch, which it writes straight into the
 * command. The code after it then splits the paired values, refuses duplicates and fills the
 * StudyOptions. Errors come back as text, and the first one found ends the work, so a refused
 * command may be partly filled and must not be used.
 */
#include "study/study_options.hpp"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/diagnostics.hpp"

namespace karvo {

namespace {

// Any of these is enough to choose the study report, so an option added to parse_study_options
// that the legacy report lacks belongs here too. --plot-time-limit is left out and does not decide
// by itself.
constexpr std::string_view study_only_options[] = {"--reference", "--hv-ref", "--eaf-diff",
                                                   "--no-plots",  "--fronts", "--label",
                                                   "--control",   "--bounds", "--out"};

constexpr const char* description =
    "Reports a study: the results folders written by karvo_sweep (runs.csv, plan.toml, the front,\n"
    "schedules and snapshots files), and the fronts of other programs (--fronts). Each run is\n"
    "counted once, and only when its files are those its record describes; every schedule is\n"
    "checked against its instance. Per instance the fronts are normalised by the ideal and nadir\n"
    "points of the reference set (or the bounds of --bounds); per run it computes the\n"
    "hypervolume, IGD+, the additive epsilon, the number of points, the best makespan and\n"
    "tardiness, the gap to Taillard's lower bound of the instance's data and, for ta001..ta120,\n"
    "the gap to the best-known makespan; then summaries, Wilcoxon rank-sum tests with Holm's\n"
    "correction, A12, wins, ties and losses against a control, Friedman's test, attainment\n"
    "surfaces, anytime curves and Gantt charts of the two ends of each reference set. Tables, "
    "CSV,\n"
    "LaTeX, Markdown, pictures (PNG, SVG, PDF) and index.html go to --out (default: <first\n"
    "folder>/reports/); nothing is written when an option or the file it names is refused.\n"
    "Front files of other programs: one point per line, makespan and tardiness separated by\n"
    "white space, a comma or a tab, decimals allowed, '#' comment lines, optionally a third "
    "column\n"
    "numbering the set (replication) the point belongs to. --fronts DIR holds either a listing\n"
    "runs.csv with the columns instance,replication,file, or files named\n"
    "<instance>_R<replication>.<ext> (one run each) or <instance>.<ext> (numbered sets).\n"
    "Exit status: 0 when everything was read, 1 when a file was missing, malformed or counted\n"
    "once of two (the rest is still reported), 2 for bad usage.";

// Splits "NAME=VALUE"; none when either side is empty.
std::optional<std::pair<std::string, std::string>> name_and_value(const std::string& text) {
  // The split is at the first '=', so the value may contain more of them: "A=b=c" gives "A" and
  // "b=c", while "=x" and "x=" give none.
  const std::size_t equals = text.find('=');
  if (equals == std::string::npos || equals == 0 || equals + 1 == text.size()) return std::nullopt;
  return std::pair{text.substr(0, equals), text.substr(equals + 1)};
}

}  // namespace

bool is_study_invocation(std::span<const std::string_view> arguments) {
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    // The value after one of these must be skipped, or "--dir results" would look like a results
    // folder. The joined form "--dir=results" needs no skip, as it begins with a dash.
    if (argument == "--dir" || argument == "--ref" || argument == "--plot-time-limit") {
      ++i;
      continue;
    }
    // An empty argument also lands here and counts as a results folder.
    if (!argument.starts_with("-")) return true;
    // Cutting at '=' lets "--hv-ref=1.2" match "--hv-ref"; without a '=' the whole argument is the
    // name.
    const std::string_view name = argument.substr(0, argument.find('='));
    if (std::find(std::begin(study_only_options), std::end(study_only_options), name) !=
        std::end(study_only_options)) {
      return true;
    }
  }
  return false;
}

// The caller must look at command.help as well as the returned text: a request for help returns an
// empty string with no options filled in.
std::string parse_study_options(std::span<const std::string_view> arguments,
                                StudyCommand& command) {
  std::string indicators;
  // The list in the help text is built from indicator_list, so a new indicator appears there by
  // itself.
  for (const IndicatorInfo& indicator : indicator_list) {
    indicators += (indicators.empty() ? "" : ", ") + std::string(indicator.name);
  }
  CLI::App app{
      std::string(description) + "\nIndicators per run (indicators.csv): " + indicators + ".",
      "karvo_report"};
  // These locals are bound by reference in the add_option calls below, so they have to live until
  // app.parse has run.
  std::vector<std::string> folders;
  std::vector<std::string> references;
  std::vector<std::string> fronts;
  std::vector<std::string> labels;
  std::string eaf_diff;
  std::string control;
  std::string bounds;
  std::string out;
  app.add_option("RESULTS", folders, "results folders of karvo_sweep (none with --fronts)");
  app.add_option("--fronts", fronts,
                 "LABEL=DIR: another program's fronts as configuration LABEL (repeatable); DIR "
                 "holds runs.csv (instance,replication,file) or <instance>_R<replication>.<ext>");
  app.add_option("--reference", references,
                 "INSTANCE=FILE: the reference set of INSTANCE, a front file of any program "
                 "(repeatable); taillard: the shipped reference fronts of each Taillard "
                 "instance (experiment/reference-fronts, or $KARVO_REFERENCE_FRONTS); default: "
                 "the non-dominated union of the instance's fronts");
  app.add_option("--bounds", bounds,
                 "FILE: the normalisation bounds of a bounds.csv an earlier report wrote, so "
                 "that reports share their units");
  // The validator sees the text before CLI11 converts it, which lets it word its own messages. The
  // lower end is excluded: 1 is refused, 1.1 is taken.
  app.add_option("--hv-ref", command.options.hv_reference,
                 "hypervolume reference point in normalised units, both objectives: finite, "
                 "above 1 (the nadir) and at most 1e100")
      ->check(CLI::Validator(
          [](std::string& text) -> std::string {
            double value = 0.0;
            try {
              std::size_t used = 0;
              value = std::stod(text, &used);
              // std::stod stops at the first character it cannot use and still succeeds, so "1.2x"
              // is caught by comparing 3 used characters with a length of 4.
              if (used != text.size()) return "--hv-ref '" + printable(text) + "' is not a number";
            } catch (const std::exception&) {
              return "--hv-ref '" + printable(text) + "' is not a number";
            }
            // std::stod also accepts "nan" and "inf", hence the test for a finite value.
            if (!std::isfinite(value) || value <= 1.0 || value > max_hv_reference) {
              return "--hv-ref must be a finite number above 1 (the normalised nadir) and at "
                     "most 1e100";
            }
            return {};
          },
          "NUMBER in (1, 1e100]"))
      ->capture_default_str();
  app.add_option("--label", labels,
                 "OLD=NEW: names configuration OLD NEW in every table and picture (repeatable)");
  app.add_option("--control", control,
                 "LABEL: the configuration every other is counted against (+ / = / -); "
                 "default: the best mean rank");
  app.add_option("--out", out, "DIR: where the report goes; default <first folder>/reports");
  app.add_option("--eaf-diff", eaf_diff,
                 "A,B: draw where configuration A or B attains with a probability at least 20 "
                 "points higher than the other");
  app.add_flag(
      "--no-plots", [&](std::int64_t) { command.plots = false; }, "make no pictures");
  // CLI11 fills a plain int here, starting from the command's present limit so that the help shows
  // it as the default; it goes back into seconds after parsing.
  int plot_time_limit = static_cast<int>(command.plot_time_limit.count());
  app.add_option("--plot-time-limit", plot_time_limit,
                 "seconds one gnuplot may take before it is stopped")
      ->check(CLI::Range(1, 86400))
      ->capture_default_str();
  // The arguments are copied because a string_view need not end in a null character, which argv
  // strings must. The first entry takes the program name's place, which CLI11 does not read as an
  // argument.
  std::vector<std::string> argv{"karvo_report"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<const char*> pointers;
  // The pointers refer to the strings in argv, so argv must not change from here until the parse
  // is done.
  for (const std::string& argument : argv) pointers.push_back(argument.c_str());
  try {
    app.parse(static_cast<int>(pointers.size()), pointers.data());
  } catch (const CLI::CallForHelp&) {
    // CallForHelp derives from ParseError in CLI11, so its handler has to come first or a request
    // for help would be returned as an error.
    command.help = true;
    command.help_text = app.help();
    return {};
  } catch (const CLI::ParseError& error) {
    return std::string(error.what()) + " (see --help)";
  }
  command.plot_time_limit = std::chrono::seconds(plot_time_limit);
  StudyOptions& options = command.options;
  for (const std::string& folder : folders) options.folders.emplace_back(folder);
  if (folders.empty() && fronts.empty()) {
    return "RESULTS is required: a results folder of karvo_sweep, or --fronts (see --help)";
  }
  // The default output folder lies inside the first results folder, so with --fronts alone there
  // is nothing to derive it from.
  if (folders.empty() && out.empty()) {
    return "--out is required when no results folder is given (see --help)";
  }
  for (const std::string& reference : references) {
    // The bare word is tested before the split, since it has no '=' and would be refused as
    // malformed. It may be combined with INSTANCE=FILE references.
    if (reference == "taillard") {
      options.taillard_references = true;
      continue;
    }
    const auto pair = name_and_value(reference);
    if (!pair) return "--reference '" + printable(reference) + "': expected INSTANCE=FILE";
    // try_emplace leaves an existing entry alone and returns false for it, which is how a repeated
    // instance is noticed.
    if (!options.reference_files.try_emplace(pair->first, pair->second).second) {
      return "--reference: instance '" + printable(pair->first) + "' given twice";
    }
  }
  for (const std::string& front : fronts) {
    const auto pair = name_and_value(front);
    if (!pair) return "--fronts '" + printable(front) + "': expected LABEL=DIR";
    // Imports stay in the order given, so a repeated label is looked for by walking the earlier
    // ones.
    for (const ImportedFronts& earlier : options.imports) {
      if (earlier.label == pair->first) {
        return "--fronts: label '" + printable(pair->first) + "' given twice";
      }
    }
    options.imports.push_back({pair->first, pair->second});
  }
  for (const std::string& label : labels) {
    const auto pair = name_and_value(label);
    if (!pair) return "--label '" + printable(label) + "': expected OLD=NEW";
    options.renames.push_back(*pair);
  }
  // Assigned just when given, so that the default choice by mean rank stays in force otherwise.
  if (!control.empty()) options.control = control;
  // An empty string in these two stands for an option that was not given.
  options.bounds_file = bounds;
  options.out = out;
  if (!eaf_diff.empty()) {
    // The split is at the first comma, so "A,B,C" asks for configurations "A" and "B,C"; a first
    // label containing a comma cannot be named here.
    const std::size_t comma = eaf_diff.find(',');
    if (comma == std::string::npos || comma == 0 || comma + 1 == eaf_diff.size()) {
      return "--eaf-diff '" + printable(eaf_diff) + "': expected two configurations A,B";
    }
    options.eaf_diff =
        std::array<std::string, 2>{eaf_diff.substr(0, comma), eaf_diff.substr(comma + 1)};
  }
  return {};
}

}  // namespace karvo
