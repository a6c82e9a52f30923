// karvo_sweep: carries out an experiment plan read from a TOML file.
#include <sched.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <iostream>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "core/process_output.hpp"
#include "sweep/plan_keys.hpp"
#include "sweep/slurm_script.hpp"
#include "sweep/sweep.hpp"
#include "sweep/sweep_plan.hpp"
#include "sweep/sweep_runs.hpp"

using namespace karvo;

namespace {

constexpr const char* description =
    "Carries out the experiment plan written in the TOML file PLAN: every run of the plan with "
    "the algorithm of KARVO and KARVO_timed, bit for bit, writing one front file per run and the "
    "manifest runs.csv into the plan's results folder. Paths in the plan are relative to the "
    "working directory. Exit status: 0 when every run met no problem, 1 when one did (each "
    "problem is one line on standard error), 2 for bad usage or a bad plan (nothing is run).";

// The processors this process may run on (a cluster or taskset may allow fewer than the
// machine has).
int usable_processors() {
  cpu_set_t allowed;
  if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0) {
    return CPU_COUNT(&allowed);
  }
  const unsigned cores = std::thread::hardware_concurrency();
  return cores > 0 ? static_cast<int>(cores) : 1;
}

int print_list(const SweepPlan& plan) {
  for (const SweepRun& run : list_sweep_runs(plan)) {
    const RunDescription& d = run.description;
    std::cout << run.number << '\t' << plan.instances[run.instance].name << '\t'
              << fun_type_number(d.fun_type) << '\t' << d.population_size << '\t' << d.replication
              << '\t' << run.front_file << '\n';
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  prepare_process_output();
  CLI::App app(description, "karvo_sweep");
  app.footer("PLAN FORMAT (key = default)\n" + plan_keys_help());
  std::string plan_path;
  bool list = false;
  bool status = false;
  bool resume = false;
  bool slurm = false;
  bool missing = false;
  bool cluster_task = false;
  std::string runs_text;
  int workers = usable_processors();
  int runs_per_task = 0;
  app.add_option("PLAN", plan_path, "the plan file (TOML)")->required();
  app.add_flag("--list", list,
               "print one line per run: number, instance, Fun_type, population "
               "size, replication and front file, tab-separated; run nothing");
  app.add_option("--runs", runs_text, "carry out only these runs, e.g. 7 or 3-9,12");
  app.add_option("-j,--jobs", workers,
                 "runs carried out at once, each in a process of its own "
                 "(default: the number of processors)")
      ->check(CLI::Range(1, 4096));
  app.add_flag("--resume", resume, "carry out only the runs without a finished record");
  app.add_flag("--status", status,
               "tell which runs are done, missing or failed, from the files "
               "alone, and write runs.csv; exit 1 unless all are done");
  app.add_flag("--slurm", slurm,
               "write a Slurm array script into the results folder and print "
               "the sbatch command that submits it");
  app.add_option("--runs-per-task", runs_per_task,
                 "with --slurm: runs per array task "
                 "(default: cluster.runs_per_task)")
      ->check(CLI::Range(1, 1000000));
  app.add_flag("--missing", missing, "with --slurm: only the runs not yet done");
  app.add_flag("--cluster-task", cluster_task,
               "run as one task of a cluster array, sharing the "
               "results folder with the other tasks");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    const int code = app.exit(error);
    return code == 0 ? 0 : 2;
  }

  try {
    std::vector<std::string> problems;
    const SweepPlan plan = read_sweep_plan(plan_path, problems);
    for (const std::string& problem : problems) std::cerr << problem << '\n';
    if (!problems.empty()) return 2;
    const int total = static_cast<int>(list_sweep_runs(plan).size());
    SweepOptions options;
    options.workers = workers;
    options.resume = resume;
    options.cluster_task = cluster_task;
    if (!runs_text.empty()) {
      std::string problem;
      options.runs = parse_run_numbers(runs_text, total, problem);
      if (!problem.empty()) {
        std::cerr << "karvo_sweep: " << problem << '\n';
        return 2;
      }
    }
    int exit_status = 0;
    if (list) {
      exit_status = print_list(plan);
    } else if (status) {
      std::vector<int> unfinished;
      exit_status = report_sweep_status(plan, unfinished);
    } else if (slurm) {
      exit_status = write_slurm_script(
          plan, plan_path, runs_per_task > 0 ? runs_per_task : plan.cluster.runs_per_task, missing,
          std::cout);
    } else {
      exit_status = carry_out_sweep(plan, options);
    }
    return check_standard_output() ? exit_status : std::max(exit_status, 1);
  } catch (const std::bad_alloc&) {
    std::cerr << "out of memory: the experiment stopped" << std::endl;
    return 1;
  }
}
