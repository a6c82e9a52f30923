#include "report/plots.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <system_error>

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

bool write_script(const std::filesystem::path& path, int job_count, std::span<const Front> fronts) {
  errno = 0;
  std::ofstream file(path, std::ios::out | std::ios::trunc);
  if (!file) {
    report_problem(path.string(), std::string("cannot write: ") + std::strerror(errno));
    return false;
  }
  format_plot_script(file, job_count, fronts);
  file.close();
  if (!file) {
    report_problem(path.string(), "cannot write: write failed");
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
  out << "# Fronts of the " << job_count << "-job runs, written by karvo_report.\n"
      << "# Draw again with: gnuplot " << name << ".gp\n";
  std::string plot = "plot";
  for (std::size_t f = 0; f < fronts.size(); ++f) {
    const Front& front = fronts[f];
    if (front.points.empty()) continue;
    const std::string block = "$front" + std::to_string(f + 1);
    out << block << " << EOD\n";
    for (const FrontPoint& point : sorted_by_makespan(front.points)) {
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
      << "set output \"" << name << ".svg\"\n"
      << plot << "\n"
      << "set terminal pngcairo size 960,600 noenhanced font \"Sans,11\" background \"white\"\n"
      << "set output \"" << name << ".png\"\n"
      << "replot\n"
      << "unset output\n";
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

int run_program(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                const std::filesystem::path& directory) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::cout.flush();
  std::cerr.flush();
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    if (chdir(directory.c_str()) == 0) execv(program.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void write_plots(const std::filesystem::path& dir, const ExperimentData& data, std::ostream& out) {
  const std::filesystem::path reports = dir / "reports";
  std::error_code error;
  std::filesystem::create_directories(reports, error);
  if (error) {
    report_problem(reports.string(), "cannot create the directory: " + error.message());
    return;
  }
  std::vector<int> scripted;
  for (const int job_count : job_counts(data)) {
    const std::span<const Front> fronts = fronts_with_job_count(data, job_count);
    if (!has_points(fronts)) continue;
    if (write_script(reports / (plot_name(job_count) + ".gp"), job_count, fronts)) {
      scripted.push_back(job_count);
    }
  }
  if (scripted.empty()) return;
  const std::filesystem::path gnuplot = find_program("gnuplot");
  if (gnuplot.empty()) {
    std::cerr << "gnuplot not found: no plots were made (the scripts are in " << reports.string()
              << ")" << std::endl;
    return;
  }
  for (const int job_count : scripted) {
    const std::string name = plot_name(job_count);
    const int status = run_program(gnuplot, {"gnuplot", name + ".gp"}, reports);
    if (status != 0) {
      report_problem((reports / (name + ".gp")).string(),
                     "gnuplot failed (exit status " + std::to_string(status) + ")");
      continue;
    }
    out << "plot: " << (reports / (name + ".svg")).string() << ", "
        << (reports / (name + ".png")).string() << '\n';
  }
}

}  // namespace karvo
