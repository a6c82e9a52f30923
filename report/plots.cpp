/*
 * Turns the fronts of each job count into a gnuplot script and, when gnuplot is found, into an SVG
 * and a PNG picture. write_plots picks the job counts that have points and hands each to
 * draw_plot, which builds the script text twice: first naming temporary pictures for gnuplot to
 * fill, then naming the final ones for the copy that is kept. The pictures are put in place only
 * after gnuplot has exited with status 0, and the kept script is written last. A failed plot ends
 * only its own job count, while a reports directory that cannot be created ends the whole call.
 */
#include "report/plots.hpp"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <iostream>
#include <sstream>
#include <system_error>

#include "core/atomic_file.hpp"
#include "core/child_process.hpp"
#include "core/diagnostics.hpp"
#include "front/objective_order.hpp"

namespace karvo {

namespace {

// Filled markers first; with gnuplot's eight line colours the pairs repeat only after 104 files.
constexpr std::array<int, 13> marker_types{7, 5, 9, 11, 13, 6, 4, 8, 10, 12, 1, 2, 3};

// One non-empty front is enough to make a job count drawable. write_plots leaves out the others,
// whose plot command would have nothing to draw.
bool has_points(std::span<const Front> fronts) {
  return std::any_of(fronts.begin(), fronts.end(),
                     [](const Front& front) { return !front.points.empty(); });
}

// A front of more points than this is drawn thinned: one point per cell of a grid finer than
// the picture's pixels, so the picture is the same and gnuplot draws it in a moment.
constexpr std::size_t most_points_drawn_whole = 10000;
// At the 960 by 600 size set in the script, this gives more than four cells per pixel across and
// more than six down.
constexpr std::int64_t grid_cells = 4000;

// The corners hold the extremes of each objective on its own and need not be points of a front:
// (10,50) and (20,30) give low (10,30) and high (20,50).
struct Box {
  FrontPoint low;
  FrontPoint high;
};

Box bounding_box(std::span<const Front> fronts) {
  // The box starts inside out, so the first point sets both corners. With no points at all it
  // stays that way and must not reach cell(), where high - low would overflow.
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

// Scales `value` linearly from low..high to a cell index and cuts off the fraction: with low 1000
// and high 3000, 1500 is a quarter of the way and lands in cell 1000. `value` must lie within the
// range; `high` itself gives index 4000.
std::int64_t cell(std::int64_t value, std::int64_t low, std::int64_t high) {
  // When all values on this axis are equal, they share cell 0; the division below would be 0 by 0.
  if (high == low) return 0;
  return static_cast<std::int64_t>(static_cast<double>(value - low) /
                                   static_cast<double>(high - low) * grid_cells);
}

// The points of a front to draw, sorted by makespan: all of them, or for a large front the first
// of each grid cell of `box` along the sorted front.
std::vector<FrontPoint> points_to_draw(const Front& front, const Box& box) {
  std::vector<FrontPoint> sorted = front.points;
  // The script draws with linespoints, which joins points in the order they are written, so
  // unsorted points would make the line run back and forth.
  sort_by_objectives(sorted);
  if (sorted.size() <= most_points_drawn_whole) return sorted;
  std::vector<FrontPoint> drawn;
  // cell() gives no negative index for points inside the box, so the first point differs from this
  // start value and is drawn.
  std::pair<std::int64_t, std::int64_t> last_cell{-1, -1};
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    const std::pair<std::int64_t, std::int64_t> here{
        cell(sorted[i].makespan, box.low.makespan, box.high.makespan),
        cell(sorted[i].tardiness, box.low.tardiness, box.high.tardiness)};
    // Comparing with the previous point's cell is enough because the points are sorted. The last
    // point is kept even when its cell repeats, so the line reaches the end of the front: cells A,
    // A, B, B draw the first, third and fourth points.
    if (here != last_cell || i + 1 == sorted.size()) drawn.push_back(sorted[i]);
    last_cell = here;
  }
  return drawn;
}

// Writes the data blocks to `out` while gathering the plot command in a string, because gnuplot
// needs each $front block defined before the command that reads it. The picture names are
// parameters so that draw_plot can aim the same script at temporary files or at the final ones.
void format_plot_script_into(std::ostream& out, int job_count, std::span<const Front> fronts,
                             const std::string& svg_name, const std::string& png_name) {
  const std::string name = plot_name(job_count);
  out << "# Fronts of the " << job_count << "-job runs, written by karvo_report.\n"
      << "# Draw again with: gnuplot " << name << ".gp\n";
  // One box over all fronts, so that every thinned front uses the same grid.
  const Box box = bounding_box(fronts);
  std::string plot = "plot";
  for (std::size_t f = 0; f < fronts.size(); ++f) {
    const Front& front = fronts[f];
    // `f` still counts a skipped front, so block number, marker and colour follow the position in
    // `fronts`: with the second of three fronts empty, the blocks are $front1 and $front3.
    if (front.points.empty()) continue;
    const std::string block = "$front" + std::to_string(f + 1);
    out << block << " << EOD\n";
    for (const FrontPoint& point : points_to_draw(front, box)) {
      out << point.makespan << ' ' << point.tardiness << '\n';
    }
    out << "EOD\n";
    // `plot` is still the bare command only before the first drawn front; each later one is joined
    // by a comma and a backslash that continues the command on the next line.
    if (plot != "plot") plot += ", \\\n    ";
    // Marker and colour cycle separately: f = 13 takes the first marker again, but with colour 13
    // % 8 + 1 = 6. The title gives the size of the whole front, not the number of points left
    // after thinning.
    plot += " " + block + " using 1:2 with linespoints pointtype " +
            std::to_string(marker_types[f % marker_types.size()]) + " pointsize 1.3 linecolor " +
            std::to_string(f % 8 + 1) + " title \"F" + std::to_string(front.name.fun_type) +
            ", replication " + std::to_string(front.name.replication) + " (" +
            std::to_string(front.points.size()) + " points)\"";
  }
  // replot repeats the plot command for the PNG after terminal and output have changed. Setting
  // the second output closes the SVG, and the closing "unset output" finishes the PNG even when
  // the script is loaded into a session that stays open.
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

// gnuplot runs inside the reports directory, so it is given bare names; a relative path would be
// resolved a second time from there.
std::string file_name_of(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

// What gnuplot said, in one line; its messages name the script it ran, which is the kept one
// under another name.
std::string said_about(const ChildProcess& gnuplot, const std::string& temporary_script,
                       const std::string& script) {
  std::string said = said_in_one_line(gnuplot.output());
  // Each round searches again from the start, so the loop ends only if `temporary_script` is not
  // empty and does not occur within `script`.
  for (std::size_t at; (at = said.find(temporary_script)) != std::string::npos;) {
    said.replace(at, temporary_script.size(), script);
  }
  return said;
}

// gnuplot on the script in `reports` until it ends or runs past the time limit; none when it
// cannot be started.
std::optional<ChildProcess> run_gnuplot(const std::string& gnuplot, const std::string& script,
                                        const std::filesystem::path& reports,
                                        std::chrono::seconds time_limit, bool& timed_out) {
  ChildSettings settings;
  settings.own_process_group = true;
  // gnuplot prints its warnings and errors on standard error, while said_about looks only at
  // output().
  settings.errors_into_output = true;
  settings.keep_at_most = std::size_t{1} << 16;
  std::optional<ChildProcess> child =
      ChildProcess::execute(settings, gnuplot, {"gnuplot", script}, reports.string());
  // Without a child there is nothing to wait for and `timed_out` keeps the caller's value;
  // draw_plot then sees status -1.
  if (child) {
    ChildProcess* const running[] = {&*child};
    wait_for_one(running, time_limit, timed_out);
  }
  return child;
}

// Draws one job count's plot into `reports`: gnuplot writes the pictures under temporary names,
// which replace the earlier pictures, and the script beside them, only once both are whole.
bool draw_plot(const std::filesystem::path& reports, int job_count, std::span<const Front> fronts,
               const std::string& gnuplot, std::chrono::seconds time_limit) {
  const std::string name = plot_name(job_count);
  const std::string script = (reports / (name + ".gp")).string();
  const std::string svg = (reports / (name + ".svg")).string();
  const std::string png = (reports / (name + ".png")).string();
  std::string temporary_svg;
  std::string temporary_png;
  std::string temporary_script;
  // An empty name means there is no file to remove, so this can be called at any stage, whether
  // none, some or all of the temporaries exist.
  const auto remove_temporaries = [&] {
    for (const std::string* file : {&temporary_svg, &temporary_png, &temporary_script}) {
      if (!file->empty()) ::unlink(file->c_str());
    }
  };
  // Each step runs only while `problem` is empty, so the first failure skips the rest. The picture
  // names must exist before the script is written, because the script names them.
  std::string problem = create_temporary_beside(svg, temporary_svg, Replacing::the_name);
  if (problem.empty()) problem = create_temporary_beside(png, temporary_png, Replacing::the_name);
  if (problem.empty())
    problem = create_temporary_beside(script, temporary_script, Replacing::the_name);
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
  bool timed_out = false;
  const std::optional<ChildProcess> outcome =
      run_gnuplot(gnuplot, file_name_of(temporary_script), reports, time_limit, timed_out);
  const std::string said =
      outcome ? said_about(*outcome, file_name_of(temporary_script), file_name_of(script)) : "";
  // -1 stands both for a gnuplot that could not be started and for one that left no exit status,
  // so neither can pass for success.
  const int status = outcome ? outcome->exit_status().value_or(-1) : -1;
  if (timed_out || status != 0) {
    remove_temporaries();
    std::string what = timed_out ? "gnuplot stopped after " + std::to_string(time_limit.count()) +
                                       " s without finishing"
                                 : "gnuplot failed (exit status " + std::to_string(status) + ")";
    if (!said.empty()) what += ": " + said;
    report_problem(script, what + "; the earlier plots are kept");
    return false;
  }
  // gnuplot succeeded but had something to say. This goes straight to standard error instead of
  // through report_problem, since the plot is still made.
  if (!said.empty())
    std::cerr << printable(script) << ": gnuplot: " << printable(said) << std::endl;
  const std::pair<std::string*, const std::string*> pictures[] = {{&temporary_svg, &svg},
                                                                  {&temporary_png, &png}};
  for (const auto& [temporary, picture] : pictures) {
    problem = commit_temporary(*temporary, *picture, Replacing::the_name);
    if (!problem.empty()) {
      remove_temporaries();
      report_problem(*picture, problem);
      return false;
    }
    // The temporary has become the picture, so its name is cleared to keep remove_temporaries from
    // unlinking it if the next commit fails.
    temporary->clear();
  }
  remove_temporaries();
  // The script gnuplot ran names temporary pictures, so the kept one is built anew with the final
  // names. If this write fails, the new pictures stay but the plot counts as failed and is not
  // listed.
  problem = write_file_atomically(
      script, plot_script(job_count, fronts, name + ".svg", name + ".png"), Replacing::the_name);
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

void write_plots(const std::filesystem::path& dir, const ExperimentData& data, std::ostream& out,
                 std::chrono::seconds time_limit) {
  const std::filesystem::path reports = dir / "reports";
  // With an error code the call reports a failure here instead of throwing out of write_plots.
  std::error_code error;
  std::filesystem::create_directories(reports, error);
  if (error) {
    report_problem(reports.string(), "cannot create the directory: " + error.message());
    return;
  }
  // Collected before looking for gnuplot, so that data without points ends quietly even when
  // gnuplot is missing.
  std::vector<int> drawable;
  for (const int job_count : job_counts(data)) {
    if (has_points(fronts_with_job_count(data, job_count))) drawable.push_back(job_count);
  }
  if (drawable.empty()) return;
  const std::string gnuplot = find_program("gnuplot");
  if (gnuplot.empty()) {
    // These scripts name the final pictures, so running them later in the reports directory draws
    // what was left out now.
    for (const int job_count : drawable) {
      std::ostringstream script;
      format_plot_script(script, job_count, fronts_with_job_count(data, job_count));
      const std::string name = (reports / (plot_name(job_count) + ".gp")).string();
      const std::string problem = write_file_atomically(name, script.str(), Replacing::the_name);
      if (!problem.empty()) report_problem(name, problem);
    }
    std::cerr << "gnuplot not found: no plots were made (the scripts are in " << reports.string()
              << ")" << std::endl;
    return;
  }
  for (const int job_count : drawable) {
    // draw_plot has already reported its failure; the remaining job counts are still drawn.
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
