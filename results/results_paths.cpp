/*
 * Builds the names of the files and folders of a results folder, and recognises some of them
 * again, working on text alone without touching the disk. Most functions join a fixed name to the
 * results folder through in_folder, whereas the names of one run's files are returned relative to
 * that folder, so a caller has to join them itself. The recognising functions read a name from its
 * front and accept it only when the rest is exactly what they expect.
 */
#include "results/results_paths.hpp"

#include "core/atomic_file.hpp"
#include "results/text_fields.hpp"

namespace karvo {

namespace {

// The names a sweep gives the files and folders at the top of a results folder.
constexpr std::string_view plan_hash_name = "plan.hash";
constexpr std::string_view runs_table_name = "runs.csv";
constexpr std::string_view records_name = "records";
constexpr std::string_view lock_name = ".lock";
constexpr std::string_view slurm_script_name = "karvo_sweep.sbatch";
constexpr std::string_view reports_name = "reports";

std::string legacy_front_name(int fun_type, int job_count, int replication) {
  return std::string(legacy_fronts_folder) + "/flowshop_KARVO_F" + std::to_string(fun_type) + "_" +
         std::to_string(job_count) + "_" + std::to_string(replication) + ".dat";
}

// The front's own folder is dropped: "ParetoFront/x.dat" gives "snapshots/x.dat" and "x.dat" gives
// the same, so snapshots lie side by side in one folder.
std::string snapshots_of(const std::string& front) {
  const std::size_t slash = front.rfind('/');
  return std::string(snapshots_folder) + "/" +
         (slash == std::string::npos ? front : front.substr(slash + 1));
}

}  // namespace

std::string in_folder(const std::string& folder, const std::string& name) {
  return folder == "." ? name : folder + "/" + name;
}

std::string recorded_plan_path(const std::string& results) {
  return in_folder(results, "plan.toml");
}

// The inverse of recorded_plan_path: "a/b/plan.toml" gives "a/b", and a bare "plan.toml" gives
// ".", which in_folder turns back into the bare name. The slash in the test keeps "myplan.toml"
// from matching.
std::optional<std::string> folder_of_recorded_plan(const std::string& plan_path) {
  const std::string name = "plan.toml";
  if (plan_path == name) return ".";
  if (!plan_path.ends_with("/" + name)) return std::nullopt;
  const std::string folder = plan_path.substr(0, plan_path.size() - name.size() - 1);
  // "/plan.toml" leaves nothing before its slash, and an empty folder name would lose the root.
  return folder.empty() ? "/" : folder;
}

std::string plan_hash_path(const std::string& results) {
  return in_folder(results, std::string(plan_hash_name));
}

std::string runs_table_path(const std::string& results) {
  return in_folder(results, std::string(runs_table_name));
}

std::string records_folder(const std::string& results) {
  return in_folder(results, std::string(records_name));
}

std::string record_path(const std::string& results, const std::string& front) {
  // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole name is kept.
  std::string stem = front.substr(front.rfind('/') + 1);
  // Cuts at the last dot only: "a_1.5_R2.dat" becomes "a_1.5_R2". Fronts that differ only in
  // folder or extension share one record path, which is why read_run_record compares the front's
  // name too.
  if (const std::size_t dot = stem.rfind('.'); dot != std::string::npos) stem.resize(dot);
  return records_folder(results) + "/" + stem + ".csv";
}

std::string numbered_record_path(const std::string& results, int run) {
  return records_folder(results) + "/" + std::to_string(run) + ".csv";
}

std::string lock_path(const std::string& results) {
  return in_folder(results, std::string(lock_name));
}

std::string slurm_script_path(const std::string& results) {
  return in_folder(results, std::string(slurm_script_name));
}

std::string slurm_log_pattern(const std::string& results) {
  return in_folder(results, "slurm-%A_%a.out");
}

std::string reports_folder(const std::string& results) {
  return in_folder(results, std::string(reports_name));
}

bool is_results_folder_entry(std::string_view name, bool folder) {
  if (folder) {
    return name == records_name || name == reports_name || name == snapshots_folder ||
           name == time_logs_folder || name == legacy_fronts_folder;
  }
  if (is_replacing_temporary(name)) return true;
  std::string_view rest = name;
  int job = 0;
  int task = 0;
  // Each reader takes its part off `rest`: "slurm-12_3.out" must end with just ".out" left, so
  // "slurm-12_3.out.bak" is refused.
  const bool slurm_log = take_text(rest, "slurm-") && take_integer(rest, job) &&
                         take_text(rest, "_") && take_integer(rest, task) && rest == ".out";
  return slurm_log || name == lock_name || name == plan_hash_name || name == runs_table_name ||
         name == slurm_script_name;
}

RunFileNames by_run_file_names(const std::string& instance, const std::string& configuration_name,
                               int replication) {
  const std::string configuration = instance + "_" + configuration_name;
  const std::string run = configuration + "_R" + std::to_string(replication);
  // The time log leaves out the replication, so all replications of one instance and configuration
  // name the same log.
  return {run + ".dat", run + ".schedules",
          std::string(time_logs_folder) + "/" + configuration + "_LOG.dat",
          snapshots_of(run + ".dat")};
}

RunFileNames legacy_file_names(int fun_type, int job_count, int replication, int objective_count) {
  const std::string front = legacy_front_name(fun_type, job_count, replication);
  // The counts stand together without a separator: 20 jobs and 2 objectives give "_202_LOG.dat".
  return {front, "",
          std::string(time_logs_folder) + "/KARVO_F" + std::to_string(fun_type) + "_" +
              std::to_string(job_count) + std::to_string(objective_count) + "_LOG.dat",
          snapshots_of(front)};
}

std::optional<LegacyFrontName> parse_legacy_front_name(std::string_view file_name) {
  std::string_view rest = file_name;
  LegacyFrontName name;
  if (!take_text(rest, "flowshop_KARVO_F") || !take_integer(rest, name.fun_type) ||
      !take_text(rest, "_") || !take_integer(rest, name.job_count) || !take_text(rest, "_") ||
      !take_integer(rest, name.replication) || rest != ".dat") {
    return std::nullopt;
  }
  if (name.fun_type < 0 || name.replication < 0 || name.job_count < 1 || name.job_count > 999) {
    return std::nullopt;
  }
  // Leading zeros, which from_chars accepts, would not survive writing the name again.
  const std::string written = legacy_front_name(name.fun_type, name.job_count, name.replication);
  // The name is built again from its numbers and must come out the same: "_020_" reads as 20 and
  // is written "_20_", so it is refused. The folder is put in front because legacy_front_name
  // writes it.
  if (written != std::string(legacy_fronts_folder) + std::string("/") + std::string(file_name)) {
    return std::nullopt;
  }
  return name;
}

}  // namespace karvo
