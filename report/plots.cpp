#include "report/plots.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <system_error>
#include <thread>

#include "core/atomic_file.hpp"
#include "core/diagnostics.hpp"

namespace karvo {

namespace {

// Filled markers first; with gnuplot's eight line colours the pairs repeat only after 104 files.
constexpr std::array<int, 13> marker_types{7, 5, 9, 11, 13, 6, 4, 8, 10, 12, 1, 2, 3};

bool has_points(std::span<const Front> fronts) {
  return std::any_of(fronts.begin(), fronts.end(),
                     [](const Front& front) { return !front.points.empty(); });
}

std::vector<FrontPoint> sorted_by_makespan(std::vector<FrontPoint> points) {
  std::sort(points.begin(), points.end(), [](const FrontPoint& a, const FrontPoint& b) {
    return a.makespan != b.makespan ? a.makespan < b.makespan : a.tardiness < b.tardiness;
  });
  return points;
}

// A front of more points than this is drawn thinned: one point per cell of a grid finer than
// the picture's pixels, so the picture is the same and gnuplot draws it in a moment.
constexpr std::size_t most_points_drawn_whole = 10000;
constexpr std::int64_t grid_cells = 4000;

struct Box {
  FrontPoint low;
  FrontPoint high;
};

Box bounding_box(std::span<const Front> fronts) {
  Box box{{INT64_MAX, INT64_MAX}, {INT64_MIN, INT64_MIN}};
  for (const Front& front : fronts) {
    for (const FrontPoint& point : front.points) {
      box.low = {std::min(box.low.makespan, point.makespan),
                 std::min(box.low.tardiness, point.tardiness)};
      box.high = {std::max(box.high.makespan, point.makespan),
                  std::max(box.high.tardiness, point.tardiness)};
    }
  }
  return box;
}

std::int64_t cell(std::int64_t value, std::int64_t low, std::int64_t high) {
  if (high == low) return 0;
  return static_cast<std::int64_t>(static_cast<double>(value - low) /
                                   static_cast<double>(high - low) * grid_cells);
}

// The points of a front to draw, sorted by makespan: all of them, or for a large front the first
// of each grid cell of `box` along the sorted front.
std::vector<FrontPoint> points_to_draw(const Front& front, const Box& box) {
  std::vector<FrontPoint> sorted = sorted_by_makespan(front.points);
  if (sorted.size() <= most_points_drawn_whole) return sorted;
  std::vector<FrontPoint> drawn;
  std::pair<std::int64_t, std::int64_t> last_cell{-1, -1};
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    const std::pair<std::int64_t, std::int64_t> here{
        cell(sorted[i].makespan, box.low.makespan, box.high.makespan),
        cell(sorted[i].tardiness, box.low.tardiness, box.high.tardiness)};
    if (here != last_cell || i + 1 == sorted.size()) drawn.push_back(sorted[i]);
    last_cell = here;
  }
  return drawn;
}

void format_plot_script_into(std::ostream& out, int job_count, std::span<const Front> fronts,
                             const std::string& svg_name, const std::string& png_name) {
  const std::string name = plot_name(job_count);
  out << "# Fronts of the " << job_count << "-job runs, written by karvo_report.\n"
      << "# Draw again with: gnuplot " << name << ".gp\n";
  const Box box = bounding_box(fronts);
  std::string plot = "plot";
  for (std::size_t f = 0; f < fronts.size(); ++f) {
    const Front& front = fronts[f];
    if (front.points.empty()) continue;
    const std::string block = "$front" + std::to_string(f + 1);
    out << block << " << EOD\n";
    for (const FrontPoint& point : points_to_draw(front, box)) {
      out << point.makespan << ' ' << point.tardiness << '\n';
    }
    out << "EOD\n";
    if (plot != "plot") plot += ", \\\n    ";
    plot += " " + block + " using 1:2 with linespoints pointtype " +
            std::to_string(marker_types[f % marker_types.size()]) + " pointsize 1.3 linecolor " +
            std::to_string(f % 8 + 1) + " title \"F" + std::to_string(front.name.fun_type) +
            ", replication " + std::to_string(front.name.replication) + " (" +
            std::to_string(front.points.size()) + " points)\"";
  }
  out << "set title \"Non-dominated fronts, " << job_count << " jobs\"\n"
      << "set xlabel \"makespan\"\n"
      << "set ylabel \"maximum tardiness\"\n"
      << "set key top right box opaque\n"
      << "set grid\n"
      << "set terminal svg size 960,600 dynamic noenhanced font \"Sans,12\" background \"white\"\n"
      << "set output \"" << svg_name << "\"\n"
      << plot << "\n"
      << "set terminal pngcairo size 960,600 noenhanced font \"Sans,11\" background \"white\"\n"
      << "set output \"" << png_name << "\"\n"
      << "replot\n"
      << "unset output\n";
}

std::string plot_script(int job_count, std::span<const Front> fronts, const std::string& svg_name,
                        const std::string& png_name) {
  std::ostringstream script;
  format_plot_script_into(script, job_count, fronts, svg_name, png_name);
  return script.str();
}

std::string file_name_of(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

// What a program said, in one line: its first line that is not blank, and how many more.
std::string summary(const ProgramOutcome& outcome, const std::string& temporary_script,
                    const std::string& script) {
  std::string first = outcome.first_message;
  // The messages name the script gnuplot ran, which is the kept one under another name.
  for (std::size_t at; (at = first.find(temporary_script)) != std::string::npos;) {
    first.replace(at, temporary_script.size(), script);
  }
  if (outcome.message_lines > 1) {
    first += " (and " + std::to_string(outcome.message_lines - 1) + " more lines)";
  }
  return first;
}

// Draws one job count's plot into `reports`: gnuplot writes the pictures under temporary names,
// which replace the earlier pictures, and the script beside them, only once both are whole.
bool draw_plot(const std::filesystem::path& reports, int job_count, std::span<const Front> fronts,
               const std::filesystem::path& gnuplot, std::chrono::seconds time_limit) {
  const std::string name = plot_name(job_count);
  const std::string script = (reports / (name + ".gp")).string();
  const std::string svg = (reports / (name + ".svg")).string();
  const std::string png = (reports / (name + ".png")).string();
  std::string temporary_svg;
  std::string temporary_png;
  std::string temporary_script;
  const auto remove_temporaries = [&] {
    for (const std::string* file : {&temporary_svg, &temporary_png, &temporary_script}) {
      if (!file->empty()) ::unlink(file->c_str());
    }
  };
  std::string problem = create_temporary_beside(svg, temporary_svg);
  if (problem.empty()) problem = create_temporary_beside(png, temporary_png);
  if (problem.empty()) problem = create_temporary_beside(script, temporary_script);
  if (problem.empty()) {
    problem = write_file_atomically(
        temporary_script,
        plot_script(job_count, fronts, file_name_of(temporary_svg), file_name_of(temporary_png)));
  }
  if (!problem.empty()) {
    remove_temporaries();
    report_problem(script, problem);
    return false;
  }
  const ProgramOutcome outcome =
      run_program(gnuplot, {"gnuplot", file_name_of(temporary_script)}, reports, time_limit);
  const std::string said = summary(outcome, file_name_of(temporary_script), file_name_of(script));
  if (outcome.timed_out || outcome.status != 0) {
    remove_temporaries();
    std::string what =
        outcome.timed_out
            ? "gnuplot stopped after " + std::to_string(time_limit.count()) + " s without finishing"
            : "gnuplot failed (exit status " + std::to_string(outcome.status) + ")";
    if (!said.empty()) what += ": " + said;
    report_problem(script, what + "; the earlier plots are kept");
    return false;
  }
  if (!said.empty())
    std::cerr << printable(script) << ": gnuplot: " << printable(said) << std::endl;
  const std::pair<std::string*, const std::string*> pictures[] = {{&temporary_svg, &svg},
                                                                  {&temporary_png, &png}};
  for (const auto& [temporary, picture] : pictures) {
    problem = commit_temporary(*temporary, *picture);
    if (!problem.empty()) {
      remove_temporaries();
      report_problem(*picture, problem);
      return false;
    }
    temporary->clear();
  }
  remove_temporaries();
  problem =
      write_file_atomically(script, plot_script(job_count, fronts, name + ".svg", name + ".png"));
  if (!problem.empty()) {
    report_problem(script, problem);
    return false;
  }
  return true;
}

}  // namespace

std::string plot_name(int job_count) {
  return "fronts_" + std::to_string(job_count) + "jobs";
}

void format_plot_script(std::ostream& out, int job_count, std::span<const Front> fronts) {
  const std::string name = plot_name(job_count);
  format_plot_script_into(out, job_count, fronts, name + ".svg", name + ".png");
}

std::filesystem::path find_program(std::string_view name) {
  const char* path_variable = std::getenv("PATH");
  std::string_view directories = path_variable != nullptr ? path_variable : "";
  while (!directories.empty()) {
    const std::size_t colon = directories.find(':');
    const std::string_view directory = directories.substr(0, colon);
    directories.remove_prefix(colon == std::string_view::npos ? directories.size() : colon + 1);
    if (directory.empty()) continue;  // an empty entry would mean the working directory
    const std::filesystem::path candidate = std::filesystem::path(directory) / name;
    std::error_code error;
    if (std::filesystem::is_regular_file(candidate, error) &&
        access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
  }
  return {};
}

namespace {

// Reads what is waiting in `descriptor` into the outcome's first line and line count; false at
// the end of the output.
bool take_messages(int descriptor, ProgramOutcome& outcome, bool& line_open) {
  char piece[4096];
  const ssize_t got = ::read(descriptor, piece, sizeof piece);
  if (got < 0) return errno == EINTR || errno == EAGAIN;
  if (got == 0) return false;
  for (ssize_t i = 0; i < got; ++i) {
    const char c = piece[i];
    if (c == '\n' || c == '\r') {
      line_open = false;
      continue;
    }
    if (!line_open && c != ' ' && c != '\t') {
      line_open = true;
      ++outcome.message_lines;
    }
    if (line_open && outcome.message_lines == 1 && outcome.first_message.size() < 200) {
      outcome.first_message += c;
    }
  }
  return true;
}

int exit_status_of(int status) {
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

ProgramOutcome run_program(const std::filesystem::path& program,
                           const std::vector<std::string>& arguments,
                           const std::filesystem::path& directory,
                           std::optional<std::chrono::seconds> time_limit) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  ProgramOutcome outcome;
  int messages[2];
  if (::pipe2(messages, O_CLOEXEC) != 0) return outcome;
  std::cout.flush();
  std::cerr.flush();
  const pid_t child = fork();
  if (child < 0) {
    ::close(messages[0]);
    ::close(messages[1]);
    return outcome;
  }
  if (child == 0) {
    // Its own process group, so that stopping it stops whatever it started; no terminal to wait
    // on; both of its output streams into the pipe.
    ::setpgid(0, 0);
    const int input = ::open("/dev/null", O_RDONLY);
    if (input < 0 || ::dup2(input, STDIN_FILENO) < 0 || ::dup2(messages[1], STDOUT_FILENO) < 0 ||
        ::dup2(messages[1], STDERR_FILENO) < 0 || chdir(directory.c_str()) != 0) {
      _exit(127);
    }
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  ::setpgid(child, child);
  ::close(messages[1]);
  const auto deadline =
      std::chrono::steady_clock::now() + time_limit.value_or(std::chrono::hours(24 * 365));
  bool reading = true;
  bool line_open = false;
  int status = 0;
  for (;;) {
    if (!reading) {
      const pid_t ended = ::waitpid(child, &status, WNOHANG);
      if (ended == child) break;
      if (ended < 0 && errno != EINTR) {
        status = -1;
        break;
      }
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      ::kill(-child, SIGKILL);
      while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
      }
      outcome.timed_out = true;
      break;
    }
    if (reading) {
      pollfd wait_for{messages[0], POLLIN, 0};
      const int ready =
          ::poll(&wait_for, 1, static_cast<int>(std::min<std::int64_t>(left.count(), 1000)));
      if (ready > 0) reading = take_messages(messages[0], outcome, line_open);
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  ::close(messages[0]);
  outcome.status = outcome.timed_out || status < 0 ? -1 : exit_status_of(status);
  return outcome;
}

int run_program(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                const std::filesystem::path& directory) {
  return run_program(program, arguments, directory, std::nullopt).status;
}

void write_plots(const std::filesystem::path& dir, const ExperimentData& data, std::ostream& out,
                 std::chrono::seconds time_limit) {
  const std::filesystem::path reports = dir / "reports";
  std::error_code error;
  std::filesystem::create_directories(reports, error);
  if (error) {
    report_problem(reports.string(), "cannot create the directory: " + error.message());
    return;
  }
  std::vector<int> drawable;
  for (const int job_count : job_counts(data)) {
    if (has_points(fronts_with_job_count(data, job_count))) drawable.push_back(job_count);
  }
  if (drawable.empty()) return;
  const std::filesystem::path gnuplot = find_program("gnuplot");
  if (gnuplot.empty()) {
    for (const int job_count : drawable) {
      std::ostringstream script;
      format_plot_script(script, job_count, fronts_with_job_count(data, job_count));
      const std::string name = (reports / (plot_name(job_count) + ".gp")).string();
      const std::string problem = write_file_atomically(name, script.str());
      if (!problem.empty()) report_problem(name, problem);
    }
    std::cerr << "gnuplot not found: no plots were made (the scripts are in " << reports.string()
              << ")" << std::endl;
    return;
  }
  for (const int job_count : drawable) {
    if (!draw_plot(reports, job_count, fronts_with_job_count(data, job_count), gnuplot,
                   time_limit)) {
      continue;
    }
    const std::string name = plot_name(job_count);
    out << "plot: " << (reports / (name + ".svg")).string() << ", "
        << (reports / (name + ".png")).string() << '\n';
  }
}

}  // namespace karvo
