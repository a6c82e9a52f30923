/*
 * Turns the command line into ReportOptions in two passes. CLI11 first only collects (option,
 * value) pairs in the order given, through the callbacks that declare_report_options installs;
 * take_value then checks and stores them one by one. So the first unsound value in command-line
 * order is the one reported, and the last of a repeated option wins. Unknown arguments are looked
 * for between the passes and are reported ahead of a bad value. Problems are returned as text, and
 * nothing is printed here.
 */
#include "report/report_options.hpp"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdint>

namespace karvo {

namespace {

constexpr const char* description =
    "Reads every front file DIR/ParetoFront/flowshop_KARVO_F<Fun_type>_<jobs>_<replication>.dat "
    "and the instances in DIR/instances, prints one row per front and one line per job count, and "
    "draws the fronts of each job count into DIR/reports/fronts_<jobs>jobs.svg and .png with "
    "gnuplot. The hypervolume is divided by the area of the box between the ideal point of all "
    "fronts of a job count and the reference point; the gap is the best makespan's distance to "
    "Taillard's lower bound, in percent of the bound.\n"
    "Exit status: 0 when everything was read and written, 1 when a file could not be read, was "
    "skipped or could not be written, a plot failed, or a best makespan lies below its lower "
    "bound; 2 for a bad option.";

// Parses as 32 bits although the result is stored in 64, so a number beyond that range is refused.
// The whole text must be used up: "12x", " 12", "+12" and an empty text all fail, and `value` is
// then left as it was.
bool parse_int32(std::string_view text, std::int64_t& value) {
  std::int32_t parsed = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (error != std::errc{} || end != text.data() + text.size()) return false;
  value = parsed;
  return true;
}

// Splits at the first comma, so a third number stays in the second part and fails there:
// "2700,1000,5" leaves "1000,5". A space after the comma fails too.
std::optional<FrontPoint> parse_reference(std::string_view text) {
  const std::size_t comma = text.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  FrontPoint point;
  if (!parse_int32(text.substr(0, comma), point.makespan) ||
      !parse_int32(text.substr(comma + 1), point.tardiness)) {
    return std::nullopt;
  }
  return point;
}

// Takes one option's value into `options`; returns what is wrong with it, or nothing.
std::string take_value(const std::string& option, const std::string& value,
                       ReportOptions& options) {
  if (option == "--dir") {
    if (value.empty()) return "--dir needs a directory name";
    options.dir = value;
  } else if (option == "--plot-time-limit") {
    std::int64_t seconds = 0;
    if (!parse_int32(value, seconds) || seconds < min_plot_seconds || seconds > max_plot_seconds) {
      return "--plot-time-limit '" + value + "': expected whole seconds, " +
             std::to_string(min_plot_seconds) + " to " + std::to_string(max_plot_seconds);
    }
    options.plot_time_limit = std::chrono::seconds(seconds);
  } else {
    // This branch takes every name not tested above, which is only --ref as long as three options
    // are declared. A further option needs its own branch, or its value would be read as a
    // reference point.
    options.reference = parse_reference(value);
    if (!options.reference) {
      return "--ref '" + value + "': expected two integers MAKESPAN,TARDINESS, such as 2700,1000";
    }
  }
  return {};
}

}  // namespace

void declare_report_options(CLI::App& app, ReportArguments& arguments) {
  app.description(description);
  // The callback outlives this call, so it holds its own copy of `name`. It holds `arguments` by
  // reference, which must therefore still exist when `app` parses.
  const auto declare = [&](const std::string& name, const std::string& value_name,
                           const std::string& meaning) {
    // trigger_on_parse runs the callback at each occurrence as it is met, which keeps the pairs in
    // command-line order across different options.
    app.add_option(
           name,
           [&arguments, name](const CLI::results_t& values) {
             // Any text is accepted at this stage; judging it is left to take_value.
             for (const std::string& value : values) arguments.given.emplace_back(name, value);
             return true;
           },
           meaning)
        ->type_name(value_name)
        ->trigger_on_parse();
  };
  declare("--dir", "DIR", "the experiment's working directory (default: .)");
  declare("--ref", "M,T",
          "reference point MAKESPAN,TARDINESS of the hypervolume for every job count (default: "
          "per job count, 1.1 x the largest value of each objective over all its fronts, rounded "
          "up)");
  declare("--plot-time-limit", "SECONDS",
          "seconds one gnuplot may take before it is stopped (default: " +
              std::to_string(default_plot_seconds) + ")");
}

std::string parse_report_options(std::span<const std::string_view> arguments,
                                 ReportOptions& options) {
  CLI::App app;
  ReportArguments given;
  declare_report_options(app, given);
  // Unknown arguments are gathered in remaining() instead of raising an error, so the message can
  // be worded below.
  app.allow_extras();
  // CLI11 takes the arguments of a vector from its back, so they have to be handed over in
  // reverse.
  std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    // CLI11 signals help by an exception, but it is no error here: control goes on to the checks
    // below, which still cover the pairs collected.
    options.help = true;
  } catch (const CLI::ArgumentMismatch&) {
    // Each option takes the argument after it, whatever it is: only the last can lack one.
    const std::string_view last = arguments.back();
    // Only the option's name is wanted, so anything from '=' on is cut; without '=' the whole
    // argument is kept.
    return std::string(last.substr(0, last.find('='))) + " needs a value (see --help)";
  } catch (const CLI::ParseError& error) {
    return std::string(error.what()) + " (see --help)";
  }
  if (!app.remaining().empty()) {
    return "unknown argument '" + app.remaining().front() + "' (see --help)";
  }
  for (const auto& [option, value] : given.given) {
    if (const std::string problem = take_value(option, value, options); !problem.empty()) {
      return problem;
    }
  }
  return {};
}

}  // namespace karvo
