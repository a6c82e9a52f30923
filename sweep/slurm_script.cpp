/*
 * Writes the bash script that runs a plan as a Slurm job array, and prints the sbatch command for
 * it. The chosen runs are cut into blocks, each kept as --runs text in a bash array that the
 * script indexes by its task number. The results folder is locked and its plan recorded before the
 * unfinished runs are looked up, and the script then names that recorded plan.
 */
#include "sweep/slurm_script.hpp"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "core/atomic_file.hpp"
#include "core/diagnostics.hpp"
#include "results/results_paths.hpp"
#include "sweep/results_folder.hpp"
#include "sweep/run_numbers.hpp"
#include "sweep/sweep_runs.hpp"
#include "sweep/sweep_status.hpp"

namespace karvo {

namespace {

// Asks Linux for the path of the running executable. If the link cannot be read, the bare name is
// left for the shell to find on its PATH.
std::string program_path() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string("karvo_sweep") : self.string();
}

// The runs in blocks of `size`, each as the text --runs takes.
std::vector<std::string> blocks_of(const RunRanges& runs, int size) {
  // Blocks count runs, not ranges, so one block may span a gap: 1-5,9 with a size of 4 gives "1-4"
  // and "5,9". The last block may be shorter.
  std::vector<std::string> blocks;
  RunRanges block;
  int in_block = 0;
  for (const RunRange& range : runs) {
    for (int number = range.first; number <= range.last; ++number) {
      append_run(block, number);
      if (++in_block == size) {
        blocks.push_back(run_number_ranges(block));
        block.clear();
        in_block = 0;
      }
    }
  }
  if (in_block > 0) blocks.push_back(run_number_ranges(block));
  return blocks;
}

}  // namespace

std::string shell_quoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) {
    if (c == '\'') {
      // Closes the quotes, adds an escaped quote and opens them again: it's becomes 'it'\''s'.
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

std::string shell_word(const std::string& text) {
  // An empty text is quoted too, or it would vanish from the command line. The cast is needed
  // because isalnum is undefined for negative char values.
  const bool plain = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) ||
           std::string_view("/._-+=:,@").find(c) != std::string_view::npos;
  });
  return plain ? text : shell_quoted(text);
}

std::string slurm_script_text(const SweepPlan& plan, const std::string& program,
                              const std::string& plan_path, const std::string& working_directory,
                              const std::vector<std::string>& run_blocks) {
  const ClusterSettings& c = plan.stated.cluster;
  std::string script = "#!/bin/bash\n";
  script += "# Written by karvo_sweep --slurm: one array task per block of runs of the plan.\n";
  // sbatch stops reading its directives at the first command, so every #SBATCH line must stay
  // above "set -eu".
  script += "#SBATCH --job-name=karvo_sweep\n";
  script += "#SBATCH --array=1-" + std::to_string(run_blocks.size()) + "\n";
  script += "#SBATCH --ntasks=1\n";
  script += "#SBATCH --cpus-per-task=1\n";
  script += "#SBATCH --time=" + c.time + "\n";
  script += "#SBATCH --mem=" + c.memory + "\n";
  if (!c.partition.empty()) script += "#SBATCH --partition=" + c.partition + "\n";
  script += "set -eu\n";
  script += "cd " + shell_quoted(working_directory) + "\n";
  script += "blocks=(\n";
  for (const std::string& block : run_blocks) script += "  " + shell_quoted(block) + "\n";
  script += ")\n";
  // Task numbers start at 1 and bash arrays at 0, hence the subtraction: task 1 takes blocks[0].
  // One worker matches the one processor requested above.
  script += "exec " + shell_quoted(program) + " " + shell_quoted(plan_path) +
            " --cluster-task --workers 1 --runs \"${blocks[$((SLURM_ARRAY_TASK_ID - 1))]}\"\n";
  return script;
}

int write_slurm_script(const SweepPlan& plan, int runs_per_task, const RunRanges& selected,
                       bool missing_only, std::ostream& out) {
  namespace fs = std::filesystem;
  std::string problem;
  // Held until the function returns, so the list of unfinished runs and the script are made under
  // the same lock. With no patience, a folder in use is reported at once.
  const ResultsLock lock(plan, ResultsLock::Kind::exclusive, std::chrono::seconds(0), problem);
  if (problem.empty()) problem = prepare_results_folder(plan);
  if (!problem.empty()) {
    std::cerr << printable(problem) << std::endl;
    return 2;
  }
  RunRanges numbers = selected.empty() ? all_runs(plan) : selected;
  if (missing_only) numbers = unfinished_runs(plan, numbers);
  // Without this return, an empty list would give the array range 1-0 and a script without blocks.
  if (numbers.empty()) {
    out << printable(plan.results()) << ": every run is done; nothing to submit\n";
    return 0;
  }
  const std::string working_directory = fs::current_path().string();
  // The tasks read the plan the folder records: it holds the settings of the command line too.
  const std::string plan_file =
      fs::absolute(recorded_plan_path(plan.results())).lexically_normal().string();
  const std::string script_path = slurm_script_path(plan.results());
  const std::string text = slurm_script_text(plan, program_path(), plan_file, working_directory,
                                             blocks_of(numbers, runs_per_task));
  if (const std::string problem = write_file_atomically(script_path, text, Replacing::the_name);
      !problem.empty()) {
    std::cerr << printable(script_path) << ": " << problem << std::endl;
    return 1;
  }
  const std::string log = fs::absolute(slurm_log_pattern(plan.results())).string();
  out << "sbatch --chdir=" << shell_quoted(working_directory) << " --output=" << shell_quoted(log)
      << " " << shell_quoted(script_path) << "\n";
  return 0;
}

}  // namespace karvo
