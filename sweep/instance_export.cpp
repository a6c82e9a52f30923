#include "sweep/instance_export.hpp"

#include <filesystem>
#include <iostream>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/atomic_file.hpp"
#include "core/diagnostics.hpp"
#include "core/input_file.hpp"
#include "core/limits.hpp"
#include "plan/plan_keys.hpp"
#include "problem/instance_formats.hpp"
#include "problem/instance_loading.hpp"
#include "problem/lower_bound.hpp"
#include "problem/taillard_generator.hpp"
#include "problem/taillard_table.hpp"
#include "results/results_paths.hpp"

namespace karvo {

namespace {

// Taillard's header of the instance: his seed and bounds for an instance of his times; for
// another, no seed (its due dates are in the file) and the lower bound of its data.
std::string taillard_text(const FlowshopInstance& data) {
  if (const TaillardEntry* entry = taillard_entry_with_times(data)) {
    return format_taillard_instance(data, entry->time_seed, entry->best_known, entry->lower_bound,
                                    true);
  }
  return format_taillard_instance(data, 0, 0, makespan_lower_bound(data), true);
}

constexpr std::string_view tables_name = "instances.toml";
constexpr std::string_view export_heading = "# The instances of the plan";

// The files the export writes, without their folder: <name>.dat and <name>.txt of each instance,
// then instances.toml.
std::vector<std::string> exported_names(const SweepPlan& plan) {
  std::vector<std::string> names;
  for (const PlanInstance& instance : plan.instances) {
    names.push_back(instance.name + ".dat");
    names.push_back(instance.name + ".txt");
  }
  names.emplace_back(tables_name);
  return names;
}

// The files the plan reads: its instance files and its weights files.
std::vector<std::string> files_read(const SweepPlan& plan) {
  std::vector<std::string> files;
  for (const InstanceEntry& entry : plan.stated.instances) {
    if (entry.taillard.empty()) files.push_back(entry.file);
  }
  for (const PlanWeights& weights : plan.weights) {
    if (plan.stated.weights_source == WeightsSource::files) files.push_back(weights.name);
  }
  return files;
}

// The names of the instances an earlier export listed in the folder's instances.toml; none when
// the folder holds no instances.toml of an export.
std::optional<std::set<std::string>> earlier_export(const std::string& folder) {
  std::string text;
  if (!read_whole_file(in_folder(folder, std::string(tables_name)), max_plan_bytes, text).empty() ||
      !text.starts_with(export_heading)) {
    return std::nullopt;
  }
  std::set<std::string> names;
  static constexpr std::string_view name_line = "\nname = \"";
  for (std::size_t at = text.find(name_line); at != std::string::npos;
       at = text.find(name_line, at + 1)) {
    const std::size_t start = at + name_line.size();
    names.insert(text.substr(start, text.find('"', start) - start));
  }
  return names;
}

// Why the export may not write into `folder`, naming the first file it would write over that the
// plan reads, or that an earlier export did not write; empty when it may.
std::string refused_target(const SweepPlan& plan, const std::string& folder,
                           const std::vector<std::string>& names) {
  const std::vector<std::string> read = files_read(plan);
  const std::optional<std::set<std::string>> earlier = earlier_export(folder);
  for (const std::string& name : names) {
    const std::string path = in_folder(folder, name);
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, error))) continue;
    for (const std::string& file : read) {
      if (std::filesystem::equivalent(path, file, error)) {
        return path + ": --export-instances would write over " + file + ", which the plan reads";
      }
    }
    const std::string instance = name.substr(0, name.rfind('.'));
    if (!earlier || (name != tables_name && !earlier->contains(instance))) {
      return path +
             ": --export-instances writes only over the files of an earlier export, and "
             "this is not one";
    }
  }
  return {};
}

}  // namespace

int export_instances(const SweepPlan& plan, const std::string& folder) {
  const std::vector<std::string> names = exported_names(plan);
  if (const std::string refused = refused_target(plan, folder, names); !refused.empty()) {
    report_problem_line(refused + "; nothing was written");
    return 2;
  }
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    report_problem(folder, "cannot create the folder: " + error.message());
    return 1;
  }
  bool written = true;
  std::string tables = std::string(export_heading) + " " + plan.results() +
                       " as karvo_sweep --export-instances wrote them: the project's layout, with "
                       "its due dates and weights.\n";
  for (const PlanInstance& instance : plan.instances) {
    // Written with their weights, which are then part of the data the files hold.
    FlowshopInstance exported = instance.data;
    exported.weights_given = true;
    const std::string data = in_folder(folder, instance.name + ".dat");
    written &= write_file_or_report(data, format_karvo_instance(exported), Replacing::the_name);
    written &= write_file_or_report(in_folder(folder, instance.name + ".txt"),
                                    taillard_text(exported), Replacing::the_name);
    written &= write_file_or_report(in_folder(folder, instance.name + ".reldue"),
                                    format_reldue_instance(exported), Replacing::the_name);
    tables += "\n[[instance]]\nname = " + plan_value_text({instance.name, {}}) +
              "\nfile = " + plan_value_text({data, {}}) +
              "\nformat = \"karvo\"\njobs = " + std::to_string(instance.data.job_count) +
              "\nmachines = " + std::to_string(instance.data.machine_count) + "\nchecksum = \"" +
              instance_checksum(exported) + "\"\n";
  }
  written &= write_file_or_report(in_folder(folder, std::string(tables_name)), tables,
                                  Replacing::the_name);
  if (written) {
    std::cout << printable(folder) << ": " << plan.instances.size() << " instances, "
              << "<name>.dat (the project's layout), <name>.txt (Taillard's), <name>.reldue (the "
                 "due-date layout of DD_Ta001 .. DD_Ta110), instances.toml\n";
  }
  return written ? 0 : 1;
}

}  // namespace karvo
