#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "sweep/run_numbers.hpp"
#include "sweep/sweep_plan.hpp"

namespace karvo {

// `text` quoted for a POSIX shell: in single quotes, each single quote written as '\''.
std::string shell_quoted(const std::string& text);

// `text` as one word of a shell command line for a person to copy: as it is when it is made of
// letters, digits and "/._-+=:,@" only, else shell_quoted.
std::string shell_word(const std::string& text);

// The Slurm array script that carries out `run_blocks` (one "3-9,12" text per array task) of
// the plan at `plan_path` with the program at `program`, from `working_directory`.
std::string slurm_script_text(const SweepPlan& plan, const std::string& program,
                              const std::string& plan_path, const std::string& working_directory,
                              const std::vector<std::string>& run_blocks);

// Records the plan in its results folder and writes the Slurm array script beside it: one array
// task per `runs_per_task` runs of `selected` (every run when empty), all of them or only those
// not yet done (`missing_only`), each task carrying out the folder's recorded plan. Prints the
// sbatch command that submits it on `out`. Returns the exit status.
int write_slurm_script(const SweepPlan& plan, int runs_per_task, const RunRanges& selected,
                       bool missing_only, std::ostream& out);

}  // namespace karvo
