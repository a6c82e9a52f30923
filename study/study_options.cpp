/*
 * Declares the options of the study report on a CLI11 app and turns the words given into a
 * StudyCommand. declare_study_options binds each option to a field of StudyArguments, so parsing
 * only fills plain strings, numbers and flags. parse_study_options then splits and cross-checks
 * those fields and stops at the first problem, which it returns as one line; an empty string means
 * success. No file or folder is opened here: paths are only taken apart as text.
 */
#include "study/study_options.hpp"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "core/diagnostics.hpp"

namespace karvo {

namespace {

constexpr const char* description =
    "Reads the results folders RESULTS written by karvo_sweep (runs.csv, plan.toml, the front, "
    "schedules and snapshots files) and the fronts of other programs (--fronts). Each run is "
    "counted once, and only when its files are those its record describes; every schedule is "
    "checked against its instance. Per instance the fronts are normalised by the ideal and nadir "
    "points of the reference set (or the bounds of --bounds); per run it computes the "
    "hypervolume, IGD+, the additive epsilon, the number of points, the best value of each of "
    "the two objectives of the folders' plan (the makespan and the maximum tardiness by "
    "default), and with a makespan its gap to Taillard's lower bound of the instance's data and, "
    "for the processing times of ta001..ta120, to the best-known makespan; then summaries, "
    "Wilcoxon rank-sum tests with Holm's "
    "correction, A12, wins, ties and losses against a control, Friedman's test, attainment "
    "surfaces, anytime curves and Gantt charts of the two ends of each reference set. Tables, "
    "CSV, LaTeX, Markdown, pictures (PNG, SVG, PDF) and index.html go to --out (default: <first "
    "folder>/reports/); every option is checked first, and nothing is written when an option or "
    "the file it names is refused.\n"
    "Front files of other programs: one point per line, the two objectives of the study (makespan "
    "and maximum tardiness by default) separated by white space, a comma or a tab, decimals "
    "allowed, '#' comment lines, optionally a third column "
    "numbering the set (replication) the point belongs to, or sets separated by blank lines, as "
    "R's "
    "eaf package reads them. --fronts DIR holds either a listing runs.csv with the columns "
    "instance,replication,file, or files named <instance>_R<replication>.dat or .txt (one run "
    "each) or <instance>.dat or .txt (numbered sets); --fronts LABEL=DIR/PATTERN reads the files "
    "a glob matches instead. Every other file is named and passed over; an instance that is not "
    "one of the study's results folders' is refused.";

constexpr const char* exit_status =
    "Exit status: 0 when everything was read, 1 when a file was missing, malformed or counted once "
    "of two (the rest is still reported), when a run of a folder's plan is missing (without "
    "--partial nothing is written), or an option named what the study does not have (nothing is "
    "written), 2 for bad usage.";

// Splits "NAME=VALUE"; none when either side is empty.
std::optional<std::pair<std::string, std::string>> name_and_value(const std::string& text) {
  // Only the first '=' splits, so a value may hold more of them: "A=b=c" gives "A" and "b=c". The
  // last test refuses "A=", where the '=' is the final character.
  const std::size_t equals = text.find('=');
  if (equals == std::string::npos || equals == 0 || equals + 1 == text.size()) return std::nullopt;
  return std::pair{text.substr(0, equals), text.substr(equals + 1)};
}

}  // namespace

// CLI11 keeps references to the fields of `arguments` and writes them during parsing, so the
// object must outlive the parse. The fields must also hold their defaults already, since
// capture_default_str copies the present value into the help.
void declare_study_options(CLI::App& app, StudyArguments& arguments) {
  std::string indicators;
  for (std::size_t i = 0; i < indicator_count; ++i) {
    indicators += (indicators.empty() ? "" : ", ") + indicator_name(i, default_objectives);
  }
  // The help is built before any study is read, so the list above names the indicators of the
  // default objectives and this adds what changes with another pair.
  indicators += " (best_<objective> for another pair)";
  app.description(std::string(description) +
                  "\nIndicators per run (indicators.csv): " + indicators + ".\n" + exit_status);
  app.add_option("RESULTS", arguments.folders,
                 "results folders of karvo_sweep (none with --fronts)")
      ->type_name("");
  app.add_option("--fronts", arguments.fronts,
                 "another program's fronts as configuration LABEL (repeatable); DIR holds runs.csv "
                 "(instance,replication,file) or <instance>_R<replication>.dat or .txt; "
                 "DIR/PATTERN reads the files a glob matches instead (quote it)")
      ->type_name("LABEL=DIR");
  app.add_option("--reference", arguments.references,
                 "the reference set of INSTANCE, a front file of any program (repeatable); "
                 "taillard: the shipped reference fronts of the study's pair of each Taillard "
                 "instance (experiment/reference-fronts, or $KARVO_REFERENCE_FRONTS, for the "
                 "default pair; that folder's name + -makespan-total_flowtime for that pair); "
                 "default: the non-dominated union of the instance's fronts")
      ->type_name("INSTANCE=FILE");
  app.add_option("--bounds", arguments.bounds,
                 "the normalisation bounds of a bounds.csv an earlier report wrote, so that "
                 "reports share their units")
      ->type_name("FILE");
  app.add_option("--hv-ref", arguments.hv_reference,
                 "hypervolume reference point in normalised units, both objectives: finite, "
                 "above 1 (the nadir) and at most 1e100")
      ->check(CLI::Validator(
          [](std::string& text) -> std::string {
            // Runs on the raw text, before CLI11 converts it to the double in `arguments`; a
            // returned text refuses the option and an empty one accepts it.
            double value = 0.0;
            try {
              std::size_t used = 0;
              value = std::stod(text, &used);
              // stod stops at the first character it cannot use: "2abc" yields 2 with `used` at 1
              // of 4, which is refused here. Text without a leading number, or with one outside a
              // double's range, throws and lands in the catch.
              if (used != text.size()) return "--hv-ref '" + printable(text) + "' is not a number";
            } catch (const std::exception&) {
              return "--hv-ref '" + printable(text) + "' is not a number";
            }
            // stod also reads "inf" and "nan", hence the test for finiteness. The bound of 1 is
            // itself excluded: 1.0 is refused, 1.1 passes.
            if (!std::isfinite(value) || value <= 1.0 || value > max_hv_reference) {
              return "--hv-ref must be a finite number above 1 (the normalised nadir) and at "
                     "most 1e100";
            }
            return {};
          },
          ""))
      ->type_name("NUMBER")
      ->capture_default_str();
  app.add_option("--label", arguments.labels,
                 "names configuration OLD NEW in every table and picture (repeatable)")
      ->type_name("OLD=NEW");
  app.add_option("--control", arguments.control,
                 "the configuration every other is counted against (+ / = / -); default: the "
                 "best mean rank")
      ->type_name("LABEL");
  app.add_option("--out", arguments.out, "where the report goes; default <first folder>/reports")
      ->type_name("DIR");
  app.add_option("--eaf-diff", arguments.eaf_diff,
                 "draw where configuration A or B attains with a probability at least 20 points "
                 "higher than the other")
      ->type_name("A,B");
  app.add_option("--attainment", arguments.attainment,
                 "draw the attainment surfaces of configuration LABEL (repeatable); default: "
                 "every configuration, their best, median and worst surfaces up to three "
                 "configurations, their medians only beyond")
      ->type_name("LABEL");
  app.add_flag("--partial", arguments.partial,
               "report the runs that are done of a study whose plans have more (without it, an "
               "incomplete study is said and nothing is written)");
  app.add_flag("--no-plots", arguments.no_plots, "make no pictures");
  std::string formats = "the pictures' file formats, separated by commas:";
  for (const VariantInfo<PictureFormat>& format : picture_formats) {
    formats += std::string(format.value == picture_formats.front().value ? " " : ", ") +
               std::string(format.word) + " (" + std::string(format.meaning) + ")";
  }
  app.add_option("--formats", arguments.formats, formats + "; default all three")
      ->type_name("LIST");
  app.add_option("--plot-time-limit", arguments.plot_time_limit,
                 "seconds one gnuplot may take before it is stopped")
      ->check(CLI::Range(min_plot_seconds, max_plot_seconds))
      ->type_name("SECONDS")
      ->capture_default_str();
}

namespace {

// The formats of a --formats list: each a word of picture_formats, none twice. Returns what is
// wrong, or an empty text.
std::string read_picture_formats(const std::string& list, std::vector<PictureFormat>& formats) {
  // Whatever the vector held is dropped, so the default formats do not mix with those asked for.
  // After a refusal it holds the formats read up to there.
  formats.clear();
  std::size_t start = 0;
  // `<=` rather than `<` lets a trailing comma be noticed: for "svg," the second round starts at
  // 4, the list's size, and looks up an empty word instead of passing over it.
  while (start <= list.size()) {
    // Without a further comma find gives npos, which min turns into the end of the list. For
    // "svg,png" the ends found are 3 and 7, so start goes 0, 4, 8 and the loop stops.
    const std::size_t comma = std::min(list.find(',', start), list.size());
    const std::string word = list.substr(start, comma - start);
    const std::optional<PictureFormat> format = variant_named(picture_formats, word);
    if (!format) {
      return "--formats: '" + printable(word) + "' is not a picture format: svg, png or pdf";
    }
    if (std::find(formats.begin(), formats.end(), *format) != formats.end()) {
      return "--formats: " + word + " is given twice";
    }
    formats.push_back(*format);
    start = comma + 1;
  }
  return {};
}

}  // namespace

// Fills `command` step by step, so after a refusal it may be half set and is not to be used. The
// checks run in a fixed order and the first failure is the one reported.
std::string parse_study_options(std::span<const std::string_view> arguments,
                                StudyCommand& command) {
  CLI::App app;
  StudyArguments given;
  declare_study_options(app, given);
  // CLI11's parse of a vector expects the words last first, as it takes them off the back; in the
  // given order, options and their values would be read backwards.
  std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    // Asking for help is no error: the returned text is empty, so the caller has to look at `help`
    // before it uses the rest, which is left as it was.
    command.help = true;
    return {};
  } catch (const CLI::ParseError& error) {
    return std::string(error.what()) + " (see --help)";
  }
  command.plots = !given.no_plots;
  // An absent --formats keeps the default formats of StudyCommand; read_picture_formats would look
  // up an empty word instead.
  if (!given.formats.empty()) {
    if (std::string problem = read_picture_formats(given.formats, command.picture_formats);
        !problem.empty()) {
      return problem;
    }
  }
  command.plot_time_limit = std::chrono::seconds(given.plot_time_limit);
  command.options.hv_reference = given.hv_reference;
  command.options.partial = given.partial;
  StudyOptions& options = command.options;
  for (const std::string& folder : given.folders) options.folders.emplace_back(folder);
  if (given.folders.empty() && given.fronts.empty()) {
    return "RESULTS is required: a results folder of karvo_sweep, or --fronts (see --help)";
  }
  // The default place of the report lies in the first results folder, so a study made of --fronts
  // alone has none.
  if (given.folders.empty() && given.out.empty()) {
    return "--out is required when no results folder is given (see --help)";
  }
  for (const std::string& reference : given.references) {
    // This is a bare word without '=', so it is caught before the split that would refuse it. It
    // may stand beside INSTANCE=FILE entries.
    if (reference == "taillard") {
      options.taillard_references = true;
      continue;
    }
    const auto pair = name_and_value(reference);
    if (!pair) return "--reference '" + printable(reference) + "': expected INSTANCE=FILE";
    // try_emplace leaves an existing entry alone and returns false in `second`, so a repeated
    // instance is noticed without a separate lookup.
    if (!options.reference_files.try_emplace(pair->first, pair->second).second) {
      return "--reference: instance '" + printable(pair->first) + "' given twice";
    }
  }
  for (const std::string& front : given.fronts) {
    const auto pair = name_and_value(front);
    if (!pair) return "--fronts '" + printable(front) + "': expected LABEL=DIR";
    for (const ImportedFronts& earlier : options.imports) {
      if (earlier.label == pair->first) {
        return "--fronts: label '" + printable(pair->first) + "' given twice";
      }
    }
    // A last part with a glob's characters is the pattern of the folder's front files.
    const std::filesystem::path given_path(pair->second);
    const std::string last = given_path.filename().string();
    if (last.find_first_of("*?[") != std::string::npos) {
      const std::filesystem::path folder = given_path.parent_path();
      // A pattern alone, such as "*.dat", has an empty parent path and means the current
      // directory.
      options.imports.push_back({pair->first, folder.empty() ? "." : folder, last});
    } else {
      options.imports.push_back({pair->first, pair->second, ""});
    }
  }
  for (const std::string& label : given.labels) {
    const auto pair = name_and_value(label);
    if (!pair) return "--label '" + printable(label) + "': expected OLD=NEW";
    // The split serves only as a check; the whole OLD=NEW text is what is passed on.
    options.renames.push_back(label);
  }
  if (!given.control.empty()) options.control = given.control;
  options.attainment = given.attainment;
  options.bounds_file = given.bounds;
  options.out = given.out;
  const std::string& eaf_diff = given.eaf_diff;
  if (!eaf_diff.empty()) {
    const std::size_t comma = eaf_diff.find(',');
    // The first comma separates the two, so configuration A cannot hold a comma while B can:
    // "a,b,c" gives "a" and "b,c".
    if (comma == std::string::npos || comma == 0 || comma + 1 == eaf_diff.size()) {
      return "--eaf-diff '" + printable(eaf_diff) + "': expected two configurations A,B";
    }
    if (eaf_diff.substr(0, comma) == eaf_diff.substr(comma + 1)) {
      return "--eaf-diff '" + printable(eaf_diff) +
             "': expected two different configurations A,B: a configuration differs from itself "
             "nowhere";
    }
    options.eaf_diff =
        std::array<std::string, 2>{eaf_diff.substr(0, comma), eaf_diff.substr(comma + 1)};
  }
  return {};
}

}  // namespace karvo
