/*
 * Writes one gnuplot script per instance of the study and runs gnuplot on them, several at a time.
 * Each write_ function for a picture puts its numbers into the script as named data blocks,
 * collects the plot commands in a body and hands it to all_terminals, which repeats it for every
 * file format. The picture's name then goes into InstanceFigures::names, the list that later
 * steers the removal of temporary files and the renaming of finished ones. draw_study_plots
 * returns those lists, cut down to the pictures that are complete.
 */
#include "study/study_plots.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iostream>
#include <limits>
#include <sstream>
#include <thread>

#include "core/atomic_file.hpp"
#include "core/child_process.hpp"
#include "core/diagnostics.hpp"
#include "problem/sequence_schedule.hpp"
#include "study/cell_text.hpp"
#include "study/text_escaping.hpp"

namespace karvo {

namespace {

std::string number(double value) {
  return format_number(value, 12);
}

std::string extension_of(PictureFormat format) {
  std::string extension(1, '.');  // not "." + word, which g++ 12 wrongly warns of (-Wrestrict)
  return extension.append(variant_info(picture_formats, format).word);
}

// The terminal line of gnuplot drawing a picture of `width` x `height` pixels (of the PNG).
std::string terminal_line(PictureFormat format, int width, int height) {
  const std::string size = std::to_string(width) + "," + std::to_string(height);
  switch (format) {
    case PictureFormat::svg:
      return "set terminal svg size " + size +
             " dynamic noenhanced font 'Sans,12' background 'white'\n";
    case PictureFormat::png:
      return "set terminal pngcairo size " + size +
             " noenhanced font 'Sans,10' background 'white'\n";
    case PictureFormat::pdf:
      // The cairo PDF terminal is given its size in inches, so pixels are converted at 96 to the
      // inch: 960 x 640 becomes 10 x about 6.67 inches.
      return "set terminal pdfcairo size " + number(width / 96.0) + "in," + number(height / 96.0) +
             "in noenhanced font 'Sans,9'\n";
  }
  return {};
}

// Draws `body` into name.<format> for each format of `figures` (their temporary names); `width`
// and `height` in pixels of the PNG.
void all_terminals(std::ostream& out, const InstanceFigures& figures, const std::string& name,
                   const std::string& body, int width, int height) {
  // The body runs once per format, so it must bear repetition: it may set things again but must
  // not count on a fresh state. The data blocks are therefore written to `out` before it, once for
  // all formats.
  for (const PictureFormat format : figures.formats) {
    out << terminal_line(format, width, height) << "set output "
        << gnuplot_string(part_file_name(name + extension_of(format))) << "\n"
        << body << "unset output\n";
  }
  // Clears ranges, labels, logarithmic axes and the like, so that nothing set for this picture
  // reaches the next one in the same script.
  out << "reset\n";
}

std::string colour_of(const StudyAnalysis& analysis, std::size_t configuration) {
  return "rgb " + gnuplot_string(analysis.colours[configuration]);
}

// The configurations' names under the x axis at 1, 2, ...: as labels, which gnuplot shows as
// they are (tic labels it would read as formats).
std::string configuration_labels(const Study& study) {
  // The empty format hides the numbers at the tics, and the bottom margin makes room for the
  // slanted names. Each label carries its own number, so running the body again for the next
  // format replaces the labels instead of adding more.
  std::string labels = "set xtics 1, 1, " + std::to_string(study.configurations.size()) +
                       " format \"\"\nset bmargin 7\n";
  for (std::size_t c = 0; c < study.configurations.size(); ++c) {
    labels += "set label " + std::to_string(c + 1) + " " + gnuplot_string(study.configurations[c]) +
              " at first " + std::to_string(c + 1) +
              ", graph 0 offset 0, -0.8 rotate by -25 left front\n";
  }
  return labels;
}

void write_boxplots(std::ostream& out, const Study& study, const StudyAnalysis& analysis,
                    std::size_t instance, InstanceFigures& figures) {
  // Every indicator but the gaps, which the gap table gives.
  std::vector<std::size_t> shown;
  for (std::size_t i = 0; i < indicator_count; ++i) {
    if (indicator_list[i].use != IndicatorUse::gap) shown.push_back(i);
  }
  std::ostringstream body;
  // Rounds up to full rows of three panels: 7 indicators give (7 + 2) / 3 = 3 rows.
  const std::size_t rows = (shown.size() + 2) / 3;
  body << "set multiplot layout " << rows << ",3 title "
       << gnuplot_string("Indicators, " + study.instances[instance]) << "\n"
       << "set style data boxplot\nset style fill solid 0.35 border -1\nset grid ytics\n"
       << "set xrange [0.5:" << study.configurations.size() + 0.5 << "]\n"
       << configuration_labels(study);
  for (const std::size_t indicator : shown) {
    std::string plot;
    bool negative = false;
    for (std::size_t c = 0; c < study.configurations.size(); ++c) {
      const std::vector<double> sample = indicator_sample(study, analysis, instance, c, indicator);
      // A configuration without values gets no block and no box, but the others keep their places,
      // as each box stands at its own number c + 1.
      if (sample.empty()) continue;
      // Blocks are named by the configuration's number, because a label may hold characters
      // gnuplot does not allow in a name. Indicator and number together keep the blocks of the
      // panels apart.
      std::string block = "$";
      block += indicator_name(indicator, study.objectives);
      block += '_';
      block += std::to_string(c + 1);
      out << block << " << EOD\n";
      for (const double value : sample) {
        out << number(value) << '\n';
        negative |= value < 0.0;
      }
      out << "EOD\n";
      plot += (plot.empty() ? "plot " : ", ") + block + " using (" + std::to_string(c + 1) +
              "):1 linecolor " + colour_of(analysis, c) + " notitle";
    }
    // An indicator that cannot be negative starts at 0, without room below it.
    if (indicator_list[indicator].sign == Sign::never_negative && !negative) {
      // The offsets are left, right, top and bottom: 6 % of room above, none below. A negative
      // value in the data overrides the declared sign, as a range from 0 would cut it off.
      body << "set yrange [0:*]\nset offsets 0, 0, graph 0.06, 0\n";
    } else {
      body << "set yrange [*:*]\nset offsets 0, 0, graph 0.06, graph 0.06\n";
    }
    body << "set title " << gnuplot_string(indicator_label(indicator, study.objectives)) << "\n";
    body << (plot.empty() ? "plot NaN notitle" : plot) << "\n";
  }
  body << "unset multiplot\n";
  const std::string name = "boxplots_" + study.instances[instance];
  all_terminals(out, figures, name, body.str(), 1200, 420 * static_cast<int>(rows));
  figures.names.push_back(name);
}

// The staircase of a surface, closed towards the plot's top and right edges.
void write_staircase(std::ostream& out, const std::string& block,
                     const std::vector<Point2D>& surface, Point2D limit) {
  // The surface must not be empty, as its front and back are read. With points (10,5), (12,3) and
  // limit (20,9) the block holds 10 9, 10 5, 12 3, 20 3. Drawn "with steps", which goes across
  // before it goes up or down, that is a drop at 10, a tread to 12, a drop to 3 and a tread to the
  // right edge.
  out << block << " << EOD\n" << number(surface.front().x) << ' ' << number(limit.y) << '\n';
  for (const Point2D& point : surface) out << number(point.x) << ' ' << number(point.y) << '\n';
  out << number(limit.x) << ' ' << number(surface.back().y) << "\nEOD\n";
}

// Covers every surface of the instance, those not drawn too, so the attainment and difference
// pictures end at the same corner.
Point2D plot_limit(const StudyAnalysis& analysis, std::size_t instance) {
  Point2D limit{0.0, 0.0};
  for (const auto& surfaces : analysis.attainment[instance].surfaces) {
    for (const auto& surface : surfaces) {
      for (const Point2D& point : surface) {
        limit.x = std::max(limit.x, point.x);
        limit.y = std::max(limit.y, point.y);
      }
    }
  }
  // Lies beyond the largest point by a share and by 1, which leaves room even when that point is
  // at 0: largest values 1000 and 200 give 1021 and 211.
  return {limit.x * 1.02 + 1.0, limit.y * 1.05 + 1.0};
}

// In the order of the last index of InstanceAttainment::surfaces; the tests for l == 1 below rely
// on the median standing in the middle.
constexpr const char* level_names[3] = {"best", "median", "worst"};

// The axis labels of the objective plane.
std::string objective_axes(const Study& study) {
  return "set xlabel " + gnuplot_string(objective_name(study, 0)) + "\nset ylabel " +
         gnuplot_string(objective_name(study, 1)) + "\n";
}

// The attainment surfaces of the configurations drawn: the best, median and worst of each while
// they are few, otherwise the medians.
void write_attainment(std::ostream& out, const Study& study, const StudyAnalysis& analysis,
                      std::size_t instance, InstanceFigures& figures) {
  const InstanceAttainment& attainment = analysis.attainment[instance];
  const Point2D limit = plot_limit(analysis, instance);
  std::string plot;
  for (std::size_t c = 0; c < attainment.surfaces.size(); ++c) {
    if (!analysis.attainment_drawn[c]) continue;
    for (std::size_t l = 0; l < 3; ++l) {
      const std::vector<Point2D>& surface = attainment.surfaces[c][l];
      if (surface.empty() || (l != 1 && !analysis.attainment_extremes)) continue;
      const std::string block = "$eaf_" + std::to_string(c + 1) + "_" + level_names[l];
      write_staircase(out, block, surface, limit);
      // The backslash continues gnuplot's command on the next line of the script. Medians are
      // solid and thick, best and worst surfaces thin with dash types 2 and 3.
      plot += (plot.empty() ? "plot " : ", \\\n  ") + block + " using 1:2 with steps linecolor " +
              colour_of(analysis, c) + " dashtype " + (l == 1 ? "1" : (l == 0 ? "2" : "3")) +
              " linewidth " + (l == 1 ? "2.5" : "1.3") + " title " +
              gnuplot_string(study.configurations[c] + " " + level_names[l]);
    }
  }
  // No curve means no block was written either, so the script stays as it was and no name is
  // registered for a picture that would never come.
  if (plot.empty()) return;
  std::ostringstream body;
  body << "set title "
       << gnuplot_string(std::string("Attainment surfaces (") +
                         (analysis.attainment_extremes ? "best, median, worst" : "medians") +
                         "), " + study.instances[instance])
       << "\n"
       << objective_axes(study) << "set grid\nset key top right box opaque\n"
       << plot << "\n";
  const std::string name = "eaf_" + study.instances[instance];
  all_terminals(out, figures, name, body.str(), 960, 640);
  figures.names.push_back(name);
}

void write_differences(std::ostream& out, const Study& study, const StudyAnalysis& analysis,
                       std::size_t instance, InstanceFigures& figures) {
  if (!analysis.eaf_diff) return;
  const auto [a, b] = *analysis.eaf_diff;
  const InstanceAttainment& attainment = analysis.attainment[instance];
  if (attainment.run_counts[a] == 0 || attainment.run_counts[b] == 0) return;
  // A plot of nothing at all would stop the gnuplot of the instance and lose its other pictures.
  if (attainment.differences.empty() && attainment.surfaces[a][1].empty() &&
      attainment.surfaces[b][1].empty()) {
    return;
  }
  const Point2D limit = plot_limit(analysis, instance);
  out << "$diff << EOD\n";
  for (const DifferenceRegion& region : attainment.differences) {
    // Regions are cut at the limit where the staircases end, so one open to the right or the top
    // still becomes a box of finite size.
    out << number(region.x0) << ' ' << number(std::min(region.x1, limit.x)) << ' '
        << number(region.y0) << ' ' << number(std::min(region.y1, limit.y)) << ' '
        << number(region.difference) << '\n';
  }
  out << "EOD\n";
  std::string plot = "plot ";
  // The style takes a centre and half-widths, not corners: a region from x 10 to 14 becomes centre
  // 12 and half-width 2. Column 5, the difference, picks the colour. Without regions a NaN stands
  // in, so that the medians can be appended with a comma either way.
  plot += attainment.differences.empty()
              ? "NaN notitle"
              : "$diff using (($1+$2)/2):(($3+$4)/2):(($2-$1)/2):(($4-$3)/2):5 with boxxyerror "
                "fillstyle solid 1.0 noborder linecolor palette notitle";
  for (const std::size_t c : {a, b}) {
    const std::vector<Point2D>& median = attainment.surfaces[c][1];
    if (median.empty()) continue;
    const std::string block = "$diff_median_" + std::to_string(c + 1);
    write_staircase(out, block, median, limit);
    // Dark blue for A and dark red for B, matching the palette, where positive differences are
    // blue and negative ones red.
    plot += ", " + block + " using 1:2 with steps linecolor rgb " +
            (c == a ? "'#08306b'" : "'#67000d'") + " linewidth 2 title " +
            gnuplot_string(study.configurations[c] + " median");
  }
  std::ostringstream body;
  body << "set title "
       << gnuplot_string("Attainment differences of at least " +
                         std::to_string(analysis.eaf_diff_percent) + " points: blue " +
                         study.configurations[a] + ", red " + study.configurations[b] + ", " +
                         study.instances[instance])
       << "\n"
       << objective_axes(study) << "set xrange [*:" << number(limit.x)
       << "]\nset yrange [*:" << number(limit.y) << "]\n"
       << "set palette defined (-1 '#b2182b', -0.2 '#fddbc7', 0 'white', 0.2 '#d1e5f0', 1 "
          "'#2166ac')\n"
       << "set cbrange [-1:1]\nset cblabel 'difference in attainment probability'\n"
       << "set key top right box opaque\n"
       << plot << "\n";
  const std::string name = "eafdiff_" + study.instances[instance];
  all_terminals(out, figures, name, body.str(), 960, 640);
  figures.names.push_back(name);
}

void write_anytime(std::ostream& out, const Study& study, const StudyAnalysis& analysis,
                   std::size_t instance, InstanceFigures& figures) {
  const std::vector<AnytimeCurve>& curves = analysis.anytime[instance];
  if (curves.empty()) return;
  // Bands and lines are collected apart and joined bands first, because gnuplot draws in the order
  // of the command and the lines are to lie on top.
  std::string bands;
  std::string lines;
  std::int64_t fewest = std::numeric_limits<std::int64_t>::max();
  std::int64_t most = 0;
  for (const AnytimeCurve& curve : curves) {
    for (const AnytimePoint& point : curve.points) {
      fewest = std::min(fewest, point.evaluations);
      most = std::max(most, point.evaluations);
    }
  }
  for (const AnytimeCurve& curve : curves) {
    const std::string block = "$anytime_" + std::to_string(curve.configuration + 1);
    out << block << " << EOD\n";
    for (const AnytimePoint& point : curve.points) {
      out << point.evaluations << ' ' << number(point.median) << ' ' << number(point.first_quartile)
          << ' ' << number(point.third_quartile) << '\n';
    }
    out << "EOD\n";
    const std::string colour = colour_of(analysis, curve.configuration);
    bands += (bands.empty() ? "plot " : ", ") + block +
             " using 1:3:4 with filledcurves fillcolor " + colour +
             " fillstyle transparent solid 0.18 noborder notitle";
    lines += ", " + block + " using 1:2 with linespoints linecolor " + colour + " title " +
             gnuplot_string(study.configurations[curve.configuration]);
  }
  // A single evaluation count of 1000 gets the range 500 to 2000, equally far to both sides on the
  // logarithmic axis. Raising the count to at least 1 keeps the lower end above 0, which such an
  // axis needs.
  std::ostringstream body;
  body << "set title "
       << gnuplot_string("Median normalised hypervolume and its quartiles, " +
                         study.instances[instance])
       << "\nset xlabel 'evaluations'\nset ylabel 'hypervolume'\nset logscale x\nset grid\n"
       << "set yrange [0:*]\nset offsets graph 0.04, graph 0.04, graph 0.05, 0\n"
       // One evaluation count alone gives gnuplot no range of its own.
       << (fewest == most ? "set xrange [" + number(std::max<std::int64_t>(1, fewest) / 2.0) + ":" +
                                number(std::max<std::int64_t>(1, fewest) * 2.0) + "]\n"
                          : std::string())
       << "set key bottom right box opaque\n"
       << bands << lines << "\n";
  const std::string name = "anytime_" + study.instances[instance];
  all_terminals(out, figures, name, body.str(), 960, 600);
  figures.names.push_back(name);
}

// The Gantt chart of the schedules at the two ends of the instance's reference set: machines on
// the y axis from the first at the top, one box per job on each machine, coloured by job.
void write_gantt(std::ostream& out, const Study& study, const StudyAnalysis& analysis,
                 std::size_t instance, InstanceFigures& figures) {
  const std::vector<GanttChoice>& choices = analysis.gantt[instance];
  const StudyInstance& data = study.instance_data[instance];
  if (choices.empty() || !data.loaded) return;
  const int machines = data.data.machine_count;
  const int jobs = data.data.job_count;
  std::ostringstream body;
  // The y range runs backwards, from machines + 0.6 down to 0.4, which puts machine 1 at the top.
  // The colour range reaches at least from 1 to 2, since a single job would leave it empty.
  body << "set multiplot layout " << choices.size() << ",1 title "
       << gnuplot_string("Schedules at the ends of the reference set, " + study.instances[instance])
       << "\nset xlabel 'time'\nset ylabel 'machine'\nset yrange [" << machines + 0.6
       << ":0.4]\nset ytics 1\nset grid xtics\nset palette rgb 33,13,10\nset cbrange [1:"
       << std::max(2, jobs) << "]\nunset colorbox\nset xrange [0:*]\n";
  for (std::size_t e = 0; e < choices.size(); ++e) {
    const GanttChoice& choice = choices[e];
    const StudyRun& run = study.runs[choice.run];
    const Schedule& schedule = run.schedules[choice.schedule];
    std::vector<std::int32_t> sequence;
    // Jobs are numbered from 1 in the schedules and from 0 in the timetable and the processing
    // times.
    for (const std::int32_t job : schedule.jobs) sequence.push_back(job - 1);
    const SequenceSchedule timetable = schedule_sequence(data.data, sequence);
    const std::string block = "$gantt_" + std::to_string(e + 1);
    out << block << " << EOD\n";
    const auto m = static_cast<std::size_t>(machines);
    for (std::size_t p = 0; p < sequence.size(); ++p) {
      const auto job = static_cast<std::size_t>(sequence[p]);
      for (std::size_t k = 0; k < m; ++k) {
        // Completion times are laid out by position in the sequence, processing times by job, both
        // with one entry per machine. A job that ends at 40 after 12 units of work starts at 28.
        const std::int64_t end = timetable.completion[p * m + k];
        const std::int64_t start = end - data.data.processing_times[job * m + k];
        out << start << ' ' << end << ' ' << k + 1 << ' ' << job + 1 << '\n';
      }
    }
    out << "EOD\n";
    body << "set title "
         << gnuplot_string(
                "Best " + objective_short_name(study, choice.best_makespan ? 0 : 1) + ": " +
                study.configurations[run.configuration] + ", " + run.schedules_file + " line " +
                std::to_string(choice.schedule + 1) + ": " + objective_short_name(study, 0) + " " +
                std::to_string(schedule.makespan) + ", " + objective_short_name(study, 1) + " " +
                std::to_string(schedule.tardiness))
         << "\nplot " << block
         << " using (($1+$2)/2):3:(($2-$1)/2):(0.4):4 with boxxyerror fillstyle solid 0.85 "
            "border linecolor rgb 'black' linecolor palette notitle";
    // Column 4 is the job number; with more than 30 jobs the numbers are left out and colour alone
    // tells the jobs apart.
    if (jobs <= 30) {
      body << ", " << block
           << " using (($1+$2)/2):3:(sprintf('%d', int($4))) with labels font ',7' notitle";
    }
    body << "\n";
  }
  body << "unset multiplot\n";
  const std::string name = "gantt_" + study.instances[instance];
  // Each chart gets 22 pixels a machine plus 120, but at least 300: 20 machines give 560, so two
  // charts are 1120 high, while 5 machines would give 230 and get 300.
  all_terminals(out, figures, name, body.str(), 1200,
                static_cast<int>(choices.size()) * std::max(300, 22 * machines + 120));
  figures.names.push_back(name);
}

// A gnuplot drawing one instance's pictures.
struct RunningGnuplot {
  std::size_t instance = 0;
  ChildProcess process;
};

// Starts gnuplot on `script` in `directory`, in a process group of its own, without waiting.
std::optional<ChildProcess> start_gnuplot(const std::string& gnuplot, const std::string& script,
                                          const std::filesystem::path& directory) {
  // The script's name and the picture names inside it are bare, so gnuplot must run in
  // `directory`. Its warnings and errors go to the standard error stream, which is joined to the
  // output for the caller to report.
  ChildSettings settings;
  settings.own_process_group = true;
  settings.errors_into_output = true;
  settings.keep_at_most = std::size_t{1} << 16;
  return ChildProcess::execute(settings, gnuplot, {"gnuplot", script}, directory.string());
}

// Renames the pictures gnuplot drew; returns the names whose files all arrived.
void finish_figures(const std::filesystem::path& reports, InstanceFigures& figures) {
  std::vector<std::string> drawn;
  // Every format is tried even after one failed, so each missing file is reported. A name with one
  // format missing is dropped from the list, although its other formats may already have taken
  // their final names.
  for (const std::string& name : figures.names) {
    bool complete = true;
    for (const PictureFormat format : figures.formats) {
      const std::string extension = extension_of(format);
      const std::filesystem::path final_name = reports / (name + extension);
      std::error_code error;
      // The rename stays within one directory and replaces an earlier picture of that name; the
      // error_code form reports a failure instead of throwing.
      std::filesystem::rename(reports / part_file_name(name + extension), final_name, error);
      if (error) {
        report_problem(final_name.string(), "gnuplot did not draw it: " + error.message());
        complete = false;
      }
    }
    if (complete) drawn.push_back(name);
  }
  figures.names = std::move(drawn);
}

// Removes the temporary names of an instance's pictures: before gnuplot draws them, so that it
// never writes through whatever such a name held (a link planted there), and after a failure.
void remove_part_files(const std::filesystem::path& reports, const InstanceFigures& figures) {
  for (const std::string& name : figures.names) {
    for (const PictureFormat format : figures.formats) {
      std::error_code ignored;
      std::filesystem::remove(reports / part_file_name(name + extension_of(format)), ignored);
    }
  }
}

void discard_figures(const std::filesystem::path& reports, InstanceFigures& figures) {
  // The files must go first, as their names are derived from the list cleared next.
  remove_part_files(reports, figures);
  figures.names.clear();
}

}  // namespace

// `figures` must come with its formats set and its names empty: the formats decide which files the
// script draws, and the functions called below append the name of each picture they put in.
std::string study_plot_script(const Study& study, const StudyAnalysis& analysis,
                              std::size_t instance, InstanceFigures& figures) {
  std::ostringstream out;
  figures.instance = study.instances[instance];
  out << "# Pictures of instance " << study.instances[instance] << ", written by karvo_report.\n"
      << "# gnuplot draws each into a temporary name (.part<process>) that karvo_report renames\n"
      << "# once the picture is complete.\n";
  write_boxplots(out, study, analysis, instance, figures);
  write_attainment(out, study, analysis, instance, figures);
  write_differences(out, study, analysis, instance, figures);
  write_anytime(out, study, analysis, instance, figures);
  write_gantt(out, study, analysis, instance, figures);
  return out.str();
}

std::vector<InstanceFigures> draw_study_plots(const std::filesystem::path& reports,
                                              const Study& study, const StudyAnalysis& analysis,
                                              std::chrono::seconds time_limit,
                                              std::span<const PictureFormat> formats) {
  std::vector<InstanceFigures> figures(study.instances.size());
  // Done before the scripts are made, as all_terminals writes a picture only for the formats
  // listed here.
  for (InstanceFigures& instance : figures) instance.formats.assign(formats.begin(), formats.end());
  std::vector<std::string> scripts(study.instances.size());
  for (std::size_t i = 0; i < study.instances.size(); ++i) {
    scripts[i] = "plots_" + study.instances[i] + ".gp";
    // An instance whose script could not be written loses its names, which makes the loop that
    // starts gnuplot pass it over.
    if (!write_file_or_report((reports / scripts[i]).string(),
                              study_plot_script(study, analysis, i, figures[i]),
                              Replacing::the_name)) {
      figures[i].names.clear();
    }
  }
  // Looked for only now, so the scripts are written even where gnuplot is not installed.
  const std::string gnuplot = find_program("gnuplot");
  if (gnuplot.empty()) {
    std::cerr << "gnuplot not found: no pictures were made (the scripts are in " << reports.string()
              << ")" << std::endl;
    for (InstanceFigures& instance : figures) instance.names.clear();
    return figures;
  }
  // Between 1 and 8 at a time. hardware_concurrency may return 0 when it cannot tell the number,
  // and a limit of 0 would call finish_one with nothing to wait for.
  const std::size_t parallel = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
  std::vector<RunningGnuplot> running;
  // Waits for one gnuplot to end, or stops the first one past the time limit.
  const auto finish_one = [&] {
    // Pointers into `running` stay valid here because nothing is added or erased until the wait is
    // over. At least one process must be running, which both callers make sure of.
    std::vector<ChildProcess*> processes;
    for (RunningGnuplot& g : running) processes.push_back(&g.process);
    bool timed_out = false;
    const std::size_t ended = wait_for_one(processes, time_limit, timed_out);
    const RunningGnuplot& g = running[ended];
    const std::string said = said_in_one_line(g.process.output());
    const std::string script = (reports / scripts[g.instance]).string();
    if (!timed_out && g.process.exit_status() == 0) {
      if (!said.empty())
        std::cerr << printable(script) << ": gnuplot: " << printable(said) << std::endl;
      finish_figures(reports, figures[g.instance]);
    } else {
      std::string what = timed_out ? "gnuplot stopped after " + std::to_string(time_limit.count()) +
                                         " s without finishing"
                                   : "gnuplot failed";
      if (!said.empty()) what += ": " + said;
      report_problem(script, what + "; the earlier pictures are kept");
      // Pictures already under their final names are untouched, as gnuplot draws only into
      // temporary ones.
      discard_figures(reports, figures[g.instance]);
    }
    // Comes last, because `g` refers to the element erased here.
    running.erase(running.begin() + static_cast<std::ptrdiff_t>(ended));
  };
  for (std::size_t i = 0; i < figures.size(); ++i) {
    if (figures[i].names.empty()) continue;
    if (running.size() == parallel) finish_one();
    remove_part_files(reports, figures[i]);
    std::optional<ChildProcess> started = start_gnuplot(gnuplot, scripts[i], reports);
    if (!started) {
      report_problem((reports / scripts[i]).string(), "cannot start gnuplot");
      figures[i].names.clear();
      continue;
    }
    running.push_back({i, std::move(*started)});
  }
  while (!running.empty()) finish_one();
  // By now the lists hold only pictures whose files all took their final names in this call.
  return figures;
}

}  // namespace karvo
