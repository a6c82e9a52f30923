#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <vector>

#include "report/experiment_files.hpp"

namespace karvo {

// One row of the table: one front file. Empty optionals print as "-".
struct ReportRow {
  LegacyFrontName name;
  std::size_t point_count = 0;
  std::optional<std::int64_t> best_makespan;   // over the front's points
  std::optional<std::int64_t> best_tardiness;  // over the front's points, maybe another point's
  std::optional<double> hypervolume;           // normalised; none for an empty front
  std::optional<double> gap_percent;           // best makespan above the lower bound
  // The best makespan lies below the instance's lower bound, which no schedule of that instance
  // can: the front does not come from this instance, or the instance has changed since.
  bool below_lower_bound = false;
};

// What the fronts of one job count share.
struct JobCountSummary {
  int job_count = 0;
  std::size_t union_point_count = 0;    // non-dominated points of the union of the fronts
  std::optional<FrontPoint> ideal;      // of the union; none when every front is empty
  std::optional<FrontPoint> reference;  // the hypervolume's reference point
  std::optional<double> union_hypervolume;
  std::optional<std::int64_t> lower_bound;
};

struct Report {
  std::vector<ReportRow> rows;  // in the order of data.fronts
  std::vector<JobCountSummary> job_counts;
};

// Computes the table. The reference point of a job count is `reference` when given, otherwise
// default_reference_point over the union of its fronts. A given reference point below a union's
// ideal point leaves that job count without hypervolumes and is reported on standard error, as
// is every front whose best makespan lies below its instance's lower bound.
Report build_report(const ExperimentData& data, std::optional<FrontPoint> reference);

// The rows, then one line per job count, as two tables of right-aligned columns. The gap of a
// front below the lower bound is followed by "below bound".
void format_report(std::ostream& out, const Report& report);

}  // namespace karvo
