/*
 * Turns command-line words into ReportOptions and holds the help text. parse_report_options walks
 * the arguments once from left to right, taking an option's value from the argument after it, and
 * leaves numbers to parse_int32 and reference points to parse_reference. It returns at the first
 * fault, with whatever earlier arguments set still in options, so the caller must check the
 * message before using them.
 */
#include "report/report_options.hpp"

#include <charconv>
#include <cstdint>

namespace karvo {

namespace {

// Succeeds only when the whole text is one number. from_chars stops at the first character that
// does not fit, so "12x" fails the end test, and a number beyond 32 bits sets the error. On
// failure value is left as it was.
bool parse_int32(std::string_view text, std::int64_t& value) {
  std::int32_t parsed = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (error != std::errc{} || end != text.data() + text.size()) return false;
  value = parsed;
  return true;
}

// Splits at the first comma: "2700,1000" gives makespan 2700 and tardiness 1000. "2700" has no
// comma, "2700," has an empty second part, and "1,2,3" leaves "2,3", which is not one number, so
// all three give none.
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

}  // namespace

// The defaults named here for --dir and --plot-time-limit repeat the initialisers in
// ReportOptions; change them together.
const std::string_view report_usage =
    "Usage: karvo_report [--dir DIR] [--ref MAKESPAN,TARDINESS] [--plot-time-limit SECONDS]\n"
    "       karvo_report RESULTS [RESULTS...] [OPTIONS]   (a study of karvo_sweep; see\n"
    "                                                    karvo_report RESULTS --help)\n"
    "\n"
    "Reads every front file DIR/ParetoFront/flowshop_KARVO_F<Fun_type>_<jobs>_<replication>.dat\n"
    "and the instances in DIR/instances, prints one row per front and one line per job count,\n"
    "and draws the fronts of each job count into DIR/reports/fronts_<jobs>jobs.svg and .png\n"
    "with gnuplot.\n"
    "\n"
    "  --dir DIR        the experiment's working directory (default: .)\n"
    "  --ref M,T        reference point of the hypervolume for every job count (default: per\n"
    "                   job count, 1.1 x the largest value of each objective over all its fronts,\n"
    "                   rounded up)\n"
    "  --plot-time-limit S  seconds gnuplot may take for one plot before it is stopped\n"
    "                   (default: 60)\n"
    "  --help           print this text\n"
    "\n"
    "The hypervolume is divided by the area of the box between the ideal point of all fronts of\n"
    "a job count and the reference point; the gap is the best makespan's distance to Taillard's\n"
    "lower bound, in percent of the bound.\n"
    "Exit status: 0 when everything was read and written, 1 when a file could not be read, was\n"
    "skipped or could not be written, a plot failed, or a best makespan lies below its lower\n"
    "bound; 2 for a bad option.\n";

std::string parse_report_options(std::span<const std::string_view> arguments,
                                 ReportOptions& options) {
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (argument == "--help") {
      // Parsing goes on after --help, so a bad argument behind it still returns a message.
      options.help = true;
      continue;
    }
    if (argument != "--dir" && argument != "--ref" && argument != "--plot-time-limit") {
      return "unknown argument '" + std::string(argument) + "' (see --help)";
    }
    if (i + 1 == arguments.size()) return std::string(argument) + " needs a value (see --help)";
    // Steps over the value so that the loop does not read it as an option. The value is taken
    // whatever it looks like: "--dir --help" names a directory called "--help".
    const std::string_view value = arguments[++i];
    if (argument == "--dir") {
      if (value.empty()) return "--dir needs a directory name";
      options.dir = value;
    } else if (argument == "--plot-time-limit") {
      std::int64_t seconds = 0;
      if (!parse_int32(value, seconds) || seconds < 1 || seconds > 86400) {
        return "--plot-time-limit '" + std::string(value) + "': expected whole seconds, 1 to 86400";
      }
      options.plot_time_limit = std::chrono::seconds(seconds);
    } else {
      options.reference = parse_reference(value);
      if (!options.reference) {
        return "--ref '" + std::string(value) +
               "': expected two integers MAKESPAN,TARDINESS, such as 2700,1000";
      }
    }
  }
  return {};
}

}  // namespace karvo
