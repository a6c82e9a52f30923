#pragma once

#include <optional>
#include <string>
#include <string_view>

// Every name of a results folder and of the legacy programs' working directory. A results folder
// holds:
//   plan.toml, plan.hash          the recorded plan and its hash
//   runs.csv                      one row per finished run (records/ assembled)
//   records/<run>.csv             the record of each finished run
//   <front>                       each run's front: by run, or the legacy programs' names
//   snapshots/<front file name>   the archive at the plan's snapshot counts
//   TimeLOG/...                   with time_log, the runs' seconds
//   .lock                         held by the sweep working on the folder
//   karvo_sweep.sbatch            the Slurm array script of --slurm, slurm-<job>_<task>.out
//   reports/                      what the study report writes

namespace karvo {

// `name` inside `folder`; `name` itself when the folder is the working directory.
std::string in_folder(const std::string& folder, const std::string& name);

std::string recorded_plan_path(const std::string& results);
// The results folder whose own recorded plan `plan_path` is: the folder that holds it, when it is
// named plan.toml; none for a plan file of another name.
std::optional<std::string> folder_of_recorded_plan(const std::string& plan_path);
std::string plan_hash_path(const std::string& results);
std::string runs_table_path(const std::string& results);
std::string records_folder(const std::string& results);
// records/<the front's name without its folder and extension>.csv: a run's record is found by the
// run's own key, whatever its number in a plan that has grown.
std::string record_path(const std::string& results, const std::string& front);
// records/<run>.csv, where folders of the earlier format keep the record of run number <run>.
std::string numbered_record_path(const std::string& results, int run);
std::string lock_path(const std::string& results);
std::string slurm_script_path(const std::string& results);
std::string slurm_log_pattern(const std::string& results);  // for sbatch --output
std::string reports_folder(const std::string& results);

// Whether a file (or, when `folder`, a folder) called `name` at the top of a results folder is one
// a sweep writes there before or besides its runs: the lock, plan.hash, runs.csv, the Slurm
// script and logs, the sweep's temporaries of them, and the folders of records, snapshots, time
// logs, legacy fronts and reports.
bool is_results_folder_entry(std::string_view name, bool folder);

// The folders below a results folder that runs write into.
inline constexpr std::string_view legacy_fronts_folder = "ParetoFront";
inline constexpr std::string_view time_logs_folder = "TimeLOG";
inline constexpr std::string_view snapshots_folder = "snapshots";

// The files of one run, relative to its results folder.
struct RunFileNames {
  std::string front;
  std::string schedules;  // empty: the run writes none
  std::string time_log;
  std::string snapshots;
};

// "<instance>_<configuration>_R<replication>.dat", its schedules beside it (".schedules"), its
// time log "TimeLOG/<instance>_<configuration>_LOG.dat", and its snapshots. <configuration> is
// the run's configuration as a file name names it ("F3_P100_crossover-every", "IG-makespan",
// "memetic"; plan/configurations.hpp).
RunFileNames by_run_file_names(const std::string& instance, const std::string& configuration_name,
                               int replication);

// The legacy programs' names: "ParetoFront/flowshop_KARVO_F<type>_<jobs>_<replication>.dat" and
// "TimeLOG/KARVO_F<type>_<jobs><objectives>_LOG.dat" (job count and objective count run
// together), and the snapshots of the front. Legacy fronts have no schedules file.
RunFileNames legacy_file_names(int fun_type, int job_count, int replication, int objective_count);

// The three numbers of a legacy front file's name; ordered by job count, Fun_type, replication.
struct LegacyFrontName {
  int job_count = 0;
  int fun_type = 0;
  int replication = 0;

  friend auto operator<=>(const LegacyFrontName&, const LegacyFrontName&) = default;
};

// Recognises exactly the names the legacy programs write, "flowshop_KARVO_F<type>_<jobs>_
// <replication>.dat" (without the folder): plain decimal numbers without sign or leading zeros,
// and a job count of 1 to 999 as instance file names allow. Any other name is not a front file.
std::optional<LegacyFrontName> parse_legacy_front_name(std::string_view file_name);

}  // namespace karvo
