#include "sweep/instance_export.hpp"

#include <filesystem>
#include <iostream>
#include <system_error>

#include "core/atomic_file.hpp"
#include "core/diagnostics.hpp"
#include "plan/plan_keys.hpp"
#include "problem/instance_formats.hpp"
#include "problem/lower_bound.hpp"
#include "problem/taillard_table.hpp"
#include "results/results_paths.hpp"

namespace karvo {

namespace {

// Taillard's header of the instance: his seed and bounds for his own instances; for another, no
// seed (its due dates are in the file) and the lower bound of its data.
std::string taillard_text(const PlanInstance& instance) {
  if (const TaillardEntry* entry = find_taillard(instance.name)) {
    return format_taillard_instance(instance.data, entry->time_seed, entry->best_known,
                                    entry->lower_bound, true);
  }
  return format_taillard_instance(instance.data, 0, 0, makespan_lower_bound(instance.data), true);
}

}  // namespace

int export_instances(const SweepPlan& plan, const std::string& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    report_problem(folder, "cannot create the folder: " + error.message());
    return 1;
  }
  bool written = true;
  std::string tables =
      "# The instances of the plan " + plan.results() +
      " as karvo_sweep --export-instances wrote them: the project's layout, with its due dates.\n";
  for (const PlanInstance& instance : plan.instances) {
    const std::string data = in_folder(folder, instance.name + ".dat");
    written &=
        write_file_or_report(data, format_karvo_instance(instance.data), Replacing::the_name);
    written &= write_file_or_report(in_folder(folder, instance.name + ".txt"),
                                    taillard_text(instance), Replacing::the_name);
    tables += "\n[[instance]]\nname = " + plan_value_text({instance.name, {}}) +
              "\nfile = " + plan_value_text({data, {}}) +
              "\nformat = \"karvo\"\njobs = " + std::to_string(instance.data.job_count) +
              "\nmachines = " + std::to_string(instance.data.machine_count) + "\nchecksum = \"" +
              instance.checksum + "\"\n";
  }
  written &= write_file_or_report(in_folder(folder, "instances.toml"), tables, Replacing::the_name);
  if (written) {
    std::cout << printable(folder) << ": " << plan.instances.size() << " instances, "
              << "<name>.dat (the project's layout), <name>.txt (Taillard's), instances.toml\n";
  }
  return written ? 0 : 1;
}

}  // namespace karvo
