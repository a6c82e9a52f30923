#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "core/input_file.hpp"
#include "results/front_file.hpp"
#include "results/results_paths.hpp"

namespace karvo {

// One front file that was read in full.
struct Front {
  LegacyFrontName name;
  std::vector<FrontPoint> points;  // in file order
};

// What the report is made from.
struct ExperimentData {
  std::vector<Front> fronts;  // sorted by job count, Fun_type, replication
  // The makespan lower bound of each job count met among the fronts; none when its instance
  // could not be read.
  std::map<int, std::optional<std::int64_t>> lower_bounds;
};

// Reads every front file in `dir`/ParetoFront and, for each job count among them, the instance in
// `dir`/instances. Other names in ParetoFront are passed over. Each problem is reported on
// standard error in one line and counted in `diagnostics`: a directory that cannot be listed or
// holds no front file, a front file that cannot be read, is malformed or larger than
// max_result_file_bytes (it is left out), and an instance that cannot be read or is malformed (its
// lower bound stays empty). Every file is opened without blocking; a path that is not a regular
// file is reported, not read.
ExperimentData load_experiment(const std::filesystem::path& dir);

// The lower bound of the instance for `job_count` in `dir`/instances, or none after reporting why
// the instance could not be read.
std::optional<std::int64_t> load_lower_bound(const std::filesystem::path& dir, int job_count);

// The job counts among the fronts, rising.
std::vector<int> job_counts(const ExperimentData& data);

// The fronts with `job_count` jobs, in their order in data.fronts.
std::span<const Front> fronts_with_job_count(const ExperimentData& data, int job_count);

}  // namespace karvo
