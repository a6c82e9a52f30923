/*
 * Turns the command line of karvo_sweep into a SweepCommand, loads the plan it names and hands
 * both to the chosen mode. Parsing only records what was asked; the text of --runs is read after
 * the plan is loaded, because its upper bound is the plan's number of runs. Every problem of the
 * plan is printed before the program gives up with status 2, and no mode starts on a bad plan. The
 * mode's exit status is adjusted at the end if standard output could not be written.
 */
#include "sweep/sweep_command.hpp"

#include <sched.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/diagnostics.hpp"
#include "core/experiment_preset.hpp"
#include "core/process_output.hpp"
#include "core/wrapped_text.hpp"
#include "plan/plan_help.hpp"
#include "sweep/instance_export.hpp"
#include "sweep/results_folder.hpp"
#include "sweep/run_numbers.hpp"
#include "sweep/slurm_script.hpp"
#include "sweep/sweep.hpp"
#include "sweep/sweep_plan.hpp"
#include "sweep/sweep_runs.hpp"
#include "sweep/sweep_status.hpp"

namespace karvo {

namespace {

constexpr const char* description =
    "Carries out the experiment plan written in the TOML file PLAN: every run of the plan with "
    "the algorithm of KARVO and KARVO_timed, bit for bit, writing one front file per run and the "
    "manifest runs.csv into the plan's results folder. Paths in the plan are relative to the "
    "working directory; a results folder's own plan.toml is a plan too. Exit status: 0 when "
    "every run met no problem, 1 when one did (each problem is one line on standard error), 2 "
    "for bad usage or a bad plan (nothing is run).";

// What the command line asks for: one of these, or the sweep itself.
enum class Mode { sweep, list, status, slurm, export_instances };

// Filled by parse_command and read by the functions after it. Within options, runs and
// resume_command stay empty here: carry_out sets them in its own copy.
struct SweepCommand {
  std::string plan_path;
  Mode mode = Mode::sweep;
  SweepOptions options;
  // Kept apart from an empty text: absent means every run, while an empty --runs is refused by
  // parse_run_numbers.
  std::optional<std::string> runs;    // --runs, as given
  std::vector<std::string> settings;  // --set SECTION.KEY=VALUE, in the order given
  int runs_per_task = 0;              // --runs-per-task; 0: the plan's cluster.runs_per_task
  bool missing = false;               // --slurm --missing
  bool quick = false;                 // --status --quick
  std::string export_folder;          // --export-instances
  std::string recount_folder;         // --recount
};

// CLI11's help in lines of at most 100 columns, each option's meaning from column 30 on.
class HelpFormatter : public CLI::Formatter {
 public:
  std::string make_description(const CLI::App* app) const override {
    return wrapped_text(CLI::Formatter::make_description(app), width) + "\n";
  }
  std::string make_footer(const CLI::App* app) const override {
    return wrapped_text(CLI::Formatter::make_footer(app), width);
  }
  // The option's name and its value type form the left column, indented by two spaces; help_entry
  // sets the meaning beside them.
  std::string make_option(const CLI::Option* option, bool positional) const override {
    return help_entry("  " + make_option_name(option, positional) + make_option_opts(option),
                      make_option_desc(option), column, width);
  }

 private:
  static constexpr std::size_t width = 100;
  static constexpr std::size_t column = 30;
};

// The processors this process may run on (a cluster or taskset may allow fewer than the
// machine has).
int usable_processors() {
  cpu_set_t allowed;
  // The call can fail, for one on a kernel with more processors than cpu_set_t has room for; the
  // count of the machine's cores is then used.
  if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0) {
    return CPU_COUNT(&allowed);
  }
  const unsigned cores = std::thread::hardware_concurrency();
  // hardware_concurrency may return 0 when the number is unknown, and a sweep needs at least one
  // worker.
  return cores > 0 ? static_cast<int>(cores) : 1;
}

// Reads the arguments into `command`; none to go on, or the exit status after --help (0) or a
// bad argument (2, with one line saying what is wrong).
std::optional<int> parse_command(int argc, char** argv, SweepCommand& command) {
  CLI::App app(description, "karvo_sweep");
  app.formatter(std::make_shared<HelpFormatter>());
  app.footer("PLAN FORMAT (key = default; meaning; values)\n" + plan_keys_help());
  // Set before parsing, so that -j replaces it. A default set this way does not count as an option
  // given and cannot clash with the modes that exclude --workers.
  command.options.workers = usable_processors();
  std::string runs;
  app.add_option("PLAN", command.plan_path, "the plan file (TOML)")->required();
  // The mode callbacks run inside app.parse and write through references, so command must stay
  // alive until then. They share one field, which is why the modes have to exclude one another
  // below.
  CLI::Option* list = app.add_flag_callback(
      "--list", [&] { command.mode = Mode::list; },
      "print one line per run: number, instance, Fun_type, population size, replication and "
      "front file, tab-separated; run nothing");
  CLI::Option* status = app.add_flag_callback(
      "--status", [&] { command.mode = Mode::status; },
      "tell which runs are done, missing or failed, from the files alone (each read whole for "
      "its checksum), and write runs.csv; exit 1 unless all are done");
  CLI::Option* quick =
      app.add_flag("--quick", command.quick,
                   "with --status: check each run's files by name and size only, not by "
                   "checksum, without waiting for a sweep at work and without writing runs.csv: "
                   "a glance at a large study");
  CLI::Option* slurm = app.add_flag_callback(
      "--slurm", [&] { command.mode = Mode::slurm; },
      "write a Slurm array script into the results folder and print the sbatch command that "
      "submits it");
  CLI::Option* export_option =
      app.add_option_function<std::string>(
             "--export-instances",
             [&](const std::string& folder) {
               command.mode = Mode::export_instances;
               command.export_folder = folder;
             },
             "write every instance of the plan, built-in ones included, with its due dates and "
             "weights, into DIR: <name>.dat in the project's layout, <name>.txt in Taillard's, "
             "<name>.reldue in the due-date layout of DD_Ta001 .. DD_Ta110, and instances.toml "
             "to read them back; run nothing")
          ->type_name("DIR");
  CLI::Option* runs_option =
      app.add_option("--runs", runs,
                     "carry out (or, with --slurm, submit) only these runs, e.g. 7 "
                     "or 3-9,12, reading no other run's files");
  CLI::Option* workers =
      app.add_option("-j,--workers", command.options.workers,
                     "runs carried out at once, by as many worker processes, each carrying out "
                     "one run after another (default: the number of processors)")
          ->check(CLI::Range(1, 4096));
  // Binds straight to the sweep's options: carry_out_sweep then narrows the runs asked for to the
  // unfinished ones and skips its refusal of a folder with finished runs.
  CLI::Option* resume = app.add_flag("--resume", command.options.resume,
                                     "carry out only the runs without a finished record");
  CLI::Option* per_task =
      app.add_option("--runs-per-task", command.runs_per_task,
                     "with --slurm: runs per array task (default: "
                     "cluster.runs_per_task)")
          ->check(CLI::Range(runs_per_task_range.low, runs_per_task_range.high));
  CLI::Option* missing =
      app.add_flag("--missing", command.missing, "with --slurm: only the runs not yet done");
  app.add_option("--set", command.settings,
                 "SECTION.KEY=VALUE: a plan value over the file's (repeatable), e.g. --set "
                 "algorithm.crossover=every, or a list to sweep, --set "
                 "'algorithm.crossover=[0.8, \"every\"]'; recorded with the plan");
  // Stored beside the --set values rather than among them; load_sweep_plan receives both.
  app.add_option("--recount", command.recount_folder,
                 "carry the plan's runs out again into DIR, each with the evaluations its record "
                 "in the plan's results folder holds and without a time limit, so that a timed "
                 "study is repeated by its counts; the same as --set experiment.results=DIR "
                 "--set experiment.budgets_from=<the plan's results folder>")
      ->type_name("DIR");
  CLI::Option* task = app.add_flag("--cluster-task", command.options.cluster_task,
                                   "run as one task of a cluster array, sharing the results "
                                   "folder with the other tasks");
  // Each mode is barred from the other three and from the options that only a sweep uses. A new
  // mode belongs in both lists, or it could be combined with another and the last callback to run
  // would win.
  for (CLI::Option* mode : {list, status, slurm, export_option}) {
    for (CLI::Option* other : {list, status, slurm, export_option}) {
      if (other != mode) mode->excludes(other);
    }
    for (CLI::Option* sweep_only : {workers, resume, task}) mode->excludes(sweep_only);
  }
  // --runs is left open to --slurm and to the sweep itself, the two that use the selection.
  list->excludes(runs_option);
  status->excludes(runs_option);
  export_option->excludes(runs_option);
  // Needing a mode also brings its exclusions: --quick with --list fails, since --quick needs
  // --status and --status excludes --list.
  per_task->needs(slurm);
  missing->needs(slurm);
  quick->needs(status);
  try {
    // Throws for --help as well as for errors. CallForHelp derives from ParseError, so its handler
    // must come first, or asking for help would be reported as a bad argument with status 2.
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& help) {
    return app.exit(help);
  } catch (const CLI::ParseError& error) {
    std::cerr << "karvo_sweep: " << error.what() << " (see --help)" << std::endl;
    return 2;
  }
  // The count tells an option that was given with an empty text from one that was not given at
  // all.
  if (runs_option->count() > 0) command.runs = runs;
  return std::nullopt;
}

// One tab-separated line per run, with names passed through printable first. The number in the
// first column is the one --runs takes.
int print_list(const SweepPlan& plan) {
  for_each_sweep_run(plan, [&](const SweepRun& run) {
    const RunDescription& d = run.description;
    std::cout << run.number << '\t' << printable(plan.instances[run.instance].name) << '\t'
              << fun_type_number(d.fun_type) << '\t' << d.population_size << '\t' << d.replication
              << '\t' << printable(run_file(plan, run.files.front)) << '\n';
  });
  return 0;
}

// --status: the folder's lock shared (a sweep at work is waited for, a while), and the plan it
// records compared with the one given before anything is said or written. The quick form writes
// nothing and takes no lock.
int status_of(const SweepPlan& plan, bool quick) {
  const FileCheck check = quick ? FileCheck::sizes : FileCheck::checksums;
  std::error_code error;
  // Tested before the lock, because taking the lock creates a missing folder and asking for the
  // status should not. The error argument makes a failed lookup count as no folder instead of
  // throwing.
  if (!std::filesystem::is_directory(plan.results(), error)) {
    std::cerr << printable(plan.results()) << ": "
              << (std::filesystem::exists(plan.results(), error) ? "not a folder"
                                                                 : "no such folder")
              << ": none of the plan's " << run_count(plan) << " runs is done\n";
    return 1;
  }
  std::string problem;
  // A ResultsLock can be neither copied nor moved, so it is built in place, and only for the full
  // check. It lives to the end of the function and thus covers the report as well.
  std::optional<ResultsLock> lock;
  if (!quick) lock.emplace(plan, ResultsLock::Kind::shared, std::chrono::seconds(30), problem);
  // A folder that records no plan passes this check; one that records a different plan ends with
  // status 2 before its runs are judged by the wrong plan.
  if (problem.empty()) problem = recorded_plan_problem(plan);
  if (!problem.empty()) {
    std::cerr << printable(problem) << std::endl;
    return 2;
  }
  return report_sweep_status(plan, check);
}

// The command that carries out what an interrupted sweep left: the same plan (the folder's own,
// which holds the settings of --set), the same runs, with --resume.
std::string resume_command(const SweepCommand& command, const SweepPlan& plan) {
  std::string line =
      "karvo_sweep " +
      shell_word(command.settings.empty() ? command.plan_path : recorded_plan_path(plan.results()));
  // Repeats the text as typed, not the merged ranges; 3-9,12 needs no quotes.
  if (command.runs) line += " --runs " + shell_word(*command.runs);
  return line + " --resume";
}

int carry_out(const SweepCommand& command, const SweepPlan& plan) {
  SweepOptions options = command.options;
  options.resume_command = resume_command(command, plan);
  if (command.runs) {
    std::string problem;
    // The upper bound is the number of runs of the loaded plan: with 60 runs, 61 is refused.
    // Parsing happens before the switch, so a bad selection stops --slurm and the sweep alike
    // before either touches the results folder.
    options.runs = parse_run_numbers(*command.runs, run_count(plan), problem);
    if (!problem.empty()) {
      std::cerr << "karvo_sweep: " << problem << '\n';
      return 2;
    }
  }
  switch (command.mode) {
    case Mode::list:
      return print_list(plan);
    case Mode::status:
      return status_of(plan, command.quick);
    case Mode::slurm:
      // A runs_per_task of 0 means that the option was not given, so the plan's own value is used.
      // An empty options.runs stands for every run.
      return write_slurm_script(
          plan,
          command.runs_per_task > 0 ? command.runs_per_task : plan.stated.cluster.runs_per_task,
          options.runs, command.missing, std::cout);
    case Mode::export_instances:
      return export_instances(plan, command.export_folder);
    case Mode::sweep:
      // Notes go to standard error and only for a sweep, which keeps them out of the output of the
      // other modes.
      for (const std::string& note : plan.notes) std::cerr << printable(note) << '\n';
      return carry_out_sweep(plan, options);
  }
  // Each mode above returns by itself; this covers a value outside the enumeration.
  return 2;
}

}  // namespace

int karvo_sweep_main(int argc, char** argv) {
  SweepCommand command;
  // A status here means that the program is finished, after --help or a bad argument; an empty
  // optional means go on.
  if (const std::optional<int> status = parse_command(argc, argv, command)) return *status;
  PlanProblems problems(command.plan_path);
  const SweepPlan plan = load_sweep_plan(problems, command.settings, command.recount_folder);
  // All the lines are printed before the return, so that a plan with several mistakes can be
  // corrected in one go.
  for (const std::string& problem : problems.lines()) report_problem_line(problem);
  if (!problems.empty()) return 2;
  const int exit_status = carry_out(command, plan);
  // A listing or a status read in part is what its reader wanted; the trace of runs is a result.
  if (command.mode != Mode::sweep && standard_output_reader_left()) return exit_status;
  // Output that could not be written turns a status of 0 into 1, while a 2 stays 2. The line above
  // exempts the other modes when their reader has left, as with --list piped into head.
  return check_standard_output() ? exit_status : std::max(exit_status, 1);
}

}  // namespace karvo
