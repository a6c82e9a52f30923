/*
 * Computes the figures of the report and prints them as two text tables. For each job count,
 * build_report first has summarise pool the points of the fronts, because the pooled ideal and
 * reference points set the scale on which make_row measures each front's hypervolume; that shared
 * scale makes the values within a job count comparable. Figures that cannot be computed stay empty
 * optionals until format_report prints them as "-". Problems are reported while computing, so
 * formatting only reads a finished Report.
 */
#include "report/report_table.hpp"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/diagnostics.hpp"
#include "core/file_names.hpp"
#include "front/extreme_points.hpp"
#include "front/nondominated.hpp"
#include "report/normalised_hypervolume.hpp"
#include "results/results_paths.hpp"

namespace karvo {

namespace {

// The same MAKESPAN,TARDINESS form that --ref takes.
std::string point_text(FrontPoint point) {
  return std::to_string(point.makespan) + "," + std::to_string(point.tardiness);
}

template <typename Value, typename Format>
std::string or_dash(const std::optional<Value>& value, Format format) {
  return value ? format(*value) : "-";
}

std::string fixed(double value, int decimals) {
  char text[64];
  // snprintf cuts the text at 63 characters rather than writing past the buffer, which matters
  // only for enormous values.
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

const auto integer = [](std::int64_t value) { return std::to_string(value); };

// Columns right-aligned to their widest entry, two spaces apart.
void write_table(std::ostream& out, const std::vector<std::string>& header,
                 const std::vector<std::vector<std::string>>& rows) {
  // There is one width per title, so a row may have fewer cells than the header but not more.
  std::vector<std::size_t> widths;
  for (const std::string& title : header) widths.push_back(title.size());
  for (const auto& row : rows) {
    for (std::size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], row[c].size());
  }
  const auto write_row = [&](const std::vector<std::string>& cells) {
    for (std::size_t c = 0; c < cells.size(); ++c) {
      if (c > 0) out << "  ";
      // The subtraction cannot wrap below zero, because the widths were taken over the header and
      // every row: a width of 4 puts two spaces before "20".
      out << std::string(widths[c] - cells[c].size(), ' ') << cells[c];
    }
    out << '\n';
  };
  write_row(header);
  for (const auto& row : rows) write_row(row);
}

// `summary` must be that of the front's own job count, since its reference point, ideal point and
// lower bound are applied to this front.
ReportRow make_row(const Front& front, const JobCountSummary& summary) {
  ReportRow row;
  row.name = front.name;
  row.point_count = front.points.size();
  // An empty front has no best values, so its row keeps only the name and a count of 0, and
  // ideal_point is not asked about no points.
  if (front.points.empty()) return row;
  const FrontPoint ideal = ideal_point(front.points);
  row.best_makespan = ideal.makespan;
  row.best_tardiness = ideal.tardiness;
  // summarise sets the union's hypervolume only after the ideal and reference points, so its
  // presence allows both to be dereferenced. When it is missing, the rows go without a hypervolume
  // too.
  if (summary.union_hypervolume) {
    row.hypervolume = normalised_hypervolume(front.points, *summary.ideal, *summary.reference);
  }
  // A bound of zero would divide by zero. With a bound of 1000, a makespan of 1050 gives a gap of
  // 5 percent and one of 950 gives -5.
  if (summary.lower_bound && *summary.lower_bound > 0) {
    const auto bound = static_cast<double>(*summary.lower_bound);
    row.gap_percent = 100.0 * (static_cast<double>(ideal.makespan) - bound) / bound;
  }
  // Tested apart from the gap, so the row shows the negative gap and the mark as well. The problem
  // is reported under the front's file name.
  if (summary.lower_bound && ideal.makespan < *summary.lower_bound) {
    row.below_lower_bound = true;
    report_problem(
        legacy_file_names(front.name.fun_type, front.name.job_count, front.name.replication, 2)
            .front,
        "best makespan " + std::to_string(ideal.makespan) + " lies below the lower bound " +
            std::to_string(*summary.lower_bound) + " of the " +
            std::to_string(front.name.job_count) + "-job instance");
  }
  return row;
}

JobCountSummary summarise(const ExperimentData& data, int job_count,
                          std::optional<FrontPoint> reference) {
  std::vector<FrontPoint> union_points;
  for (const Front& front : fronts_with_job_count(data, job_count)) {
    union_points.insert(union_points.end(), front.points.begin(), front.points.end());
  }
  JobCountSummary summary;
  summary.job_count = job_count;
  // Only the count needs the dominated points removed. The hypervolume below takes the whole pool,
  // as a dominated point adds no area.
  summary.union_point_count = nondominated(union_points).size();
  // Looked up before the return for empty fronts, so a job count without points still shows its
  // lower bound.
  if (const auto bound = data.lower_bounds.find(job_count); bound != data.lower_bounds.end()) {
    summary.lower_bound = bound->second;
  }
  if (union_points.empty()) return summary;
  summary.ideal = ideal_point(union_points);
  summary.reference = reference ? *reference : default_reference_point(union_points);
  summary.union_hypervolume =
      normalised_hypervolume(union_points, *summary.ideal, *summary.reference);
  // Reported here rather than in make_row, so it appears once per job count and not once per
  // front.
  if (!summary.union_hypervolume) {
    report_problem("--ref", point_text(*summary.reference) + " lies below the ideal point " +
                                point_text(*summary.ideal) + " of the " +
                                std::to_string(job_count) + "-job fronts: no hypervolume");
  }
  return summary;
}

}  // namespace

Report build_report(const ExperimentData& data, std::optional<FrontPoint> reference) {
  Report report;
  for (const int job_count : job_counts(data)) {
    const JobCountSummary summary = summarise(data, job_count, reference);
    for (const Front& front : fronts_with_job_count(data, job_count)) {
      report.rows.push_back(make_row(front, summary));
    }
    report.job_counts.push_back(summary);
  }
  return report;
}

void format_report(std::ostream& out, const Report& report) {
  std::vector<std::vector<std::string>> rows;
  for (const ReportRow& row : report.rows) {
    // The eight cells must stay in the order of the eight titles given to write_table below, which
    // pairs them by position alone.
    rows.push_back({std::to_string(row.name.fun_type), std::to_string(row.name.job_count),
                    std::to_string(row.name.replication), std::to_string(row.point_count),
                    or_dash(row.best_makespan, integer), or_dash(row.best_tardiness, integer),
                    or_dash(row.hypervolume, [](double v) { return fixed(v, 4); }),
                    or_dash(row.gap_percent, [](double v) { return fixed(v, 2); }) +
                        (row.below_lower_bound ? " below bound" : "")});
  }
  write_table(out,
              {"Fun_type", "jobs", "replication", "points", "best makespan", "best max tardiness",
               "hypervolume", "gap to lower bound %"},
              rows);
  out << '\n';
  rows.clear();
  for (const JobCountSummary& summary : report.job_counts) {
    rows.push_back({std::to_string(summary.job_count), std::to_string(summary.union_point_count),
                    or_dash(summary.ideal, point_text), or_dash(summary.reference, point_text),
                    or_dash(summary.union_hypervolume, [](double v) { return fixed(v, 4); }),
                    or_dash(summary.lower_bound, integer)});
  }
  write_table(out,
              {"jobs", "union points", "ideal point", "reference point", "union hypervolume",
               "lower bound"},
              rows);
}

}  // namespace karvo
