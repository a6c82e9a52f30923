/*
 * Gathers the fronts and lower bounds for a report, reporting each bad file and going on with the
 * others. The directory is listed by name and sorted, each file is parsed, and then one instance
 * is read for each job count that remains. That order carries over into data.fronts, and
 * job_counts and fronts_with_job_count rely on it: both take fronts of equal job count to be
 * adjacent.
 */
#include "report/experiment_files.hpp"

#include <algorithm>
#include <string>
#include <system_error>

#include "core/diagnostics.hpp"
#include "core/file_names.hpp"
#include "core/input_file.hpp"
#include "core/settings.hpp"
#include "problem/flowshop_instance.hpp"
#include "problem/instance_reader.hpp"
#include "problem/lower_bound.hpp"

namespace karvo {

namespace {

// The front files in `front_dir` by name, sorted.
std::vector<std::pair<LegacyFrontName, std::filesystem::path>> list_front_files(
    const std::filesystem::path& front_dir) {
  std::vector<std::pair<LegacyFrontName, std::filesystem::path>> files;
  std::error_code error;
  // The error_code forms keep the iteration from throwing; a failure to open or to advance ends
  // the loop and is reported after it.
  for (std::filesystem::directory_iterator entry(front_dir, error), end; !error && entry != end;
       entry.increment(error)) {
    const std::optional<LegacyFrontName> name =
        parse_legacy_front_name(entry->path().filename().string());
    if (!name) continue;
    // Separate from `error`, so that a failed check on one entry does not end the whole listing.
    std::error_code type_error;
    if (!entry->is_regular_file(type_error)) {
      report_problem(entry->path().string(), "not a regular file; skipped");
      continue;
    }
    files.emplace_back(*name, entry->path());
  }
  if (error) {
    report_problem(front_dir.string(), "cannot list the directory: " + error.message());
    return {};
  }
  std::sort(files.begin(), files.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  if (files.empty()) {
    report_problem(front_dir.string(),
                   "no front files (flowshop_KARVO_F<Fun_type>_<jobs>_<replication>.dat)");
  }
  return files;
}

}  // namespace

std::optional<std::int64_t> load_lower_bound(const std::filesystem::path& dir, int job_count) {
  const std::filesystem::path path = dir / instance_file_name(job_count);
  FlowshopInstance instance;
  instance.job_count = job_count;
  instance.machine_count = legacy_machine_count;
  // The cast makes the multiplication run in size_t rather than int.
  instance.processing_times.assign(static_cast<std::size_t>(job_count) * legacy_machine_count, 0);
  instance.due_dates.assign(job_count, 0);
  const std::string problem = read_instance_values(path.string(), instance);
  if (!problem.empty()) {
    report_problem(path.string(), problem);
    return std::nullopt;
  }
  return makespan_lower_bound(instance);
}

ExperimentData load_experiment(const std::filesystem::path& dir) {
  ExperimentData data;
  for (const auto& [name, path] : list_front_files(dir / "ParetoFront")) {
    const std::optional<std::string> text = read_file_or_report(path.string());
    if (!text) continue;
    Front front{name, {}};
    // Parsed straight into the front, which is dropped with any points it already has when a later
    // line is malformed.
    const std::string problem = parse_front(*text, front.points);
    if (!problem.empty()) {
      report_problem(path.string(), problem + "; file skipped");
      continue;
    }
    data.fronts.push_back(std::move(front));
  }
  for (const Front& front : data.fronts) {
    // Tests for the key, not for a bound: an instance that could not be read has an empty entry
    // and is not tried or reported again for the next front.
    if (!data.lower_bounds.contains(front.name.job_count)) {
      data.lower_bounds[front.name.job_count] = load_lower_bound(dir, front.name.job_count);
    }
  }
  return data;
}

std::vector<int> job_counts(const ExperimentData& data) {
  std::vector<int> counts;
  for (const Front& front : data.fronts) {
    // Comparing with the last count is enough in sorted fronts: 20, 20, 50 gives 20, 50.
    if (counts.empty() || counts.back() != front.name.job_count) {
      counts.push_back(front.name.job_count);
    }
  }
  return counts;
}

std::span<const Front> fronts_with_job_count(const ExperimentData& data, int job_count) {
  // Without a match both searches stop at the end and the span is empty. The span points into
  // data.fronts, so it must not outlive `data`.
  const auto first = std::find_if(data.fronts.begin(), data.fronts.end(),
                                  [&](const Front& f) { return f.name.job_count == job_count; });
  const auto last = std::find_if(first, data.fronts.end(),
                                 [&](const Front& f) { return f.name.job_count != job_count; });
  return {first, last};
}

}  // namespace karvo
