/*
 * Recognises a request for help and builds the help text from a plan. program_help walks the
 * plan's runs, asks the naming functions for each run's files and gathers the names without
 * repeats. It then measures the longest name, so that print_files can align the descriptions of
 * inputs and outputs in one column. Deriving the text from the plan keeps the two in step when the
 * plan changes.
 */
#include "driver/program_help.hpp"

#include <algorithm>
#include <sstream>
#include <vector>

#include "core/file_names.hpp"
#include "engine/run.hpp"
#include "results/results_paths.hpp"

namespace karvo {

namespace {

// "20", "20 and 40", "20, 40, 60 and 80".
template <typename Value, typename Show>
std::string listed(const std::vector<Value>& values, Show show) {
  std::string text;
  for (std::size_t i = 0; i < values.size(); ++i) {
    // The separator is written before a value, so the test asks whether this value is the last. Of
    // three values, the second gets a comma and the third " and "; an empty list gives an empty
    // text.
    if (i > 0) text += i + 1 == values.size() ? " and " : ", ";
    text += std::to_string(show(values[i]));
  }
  return text;
}

// Lets lists of plain integers go through listed, which needs a function from value to number.
int itself(int value) {
  return value;
}

// Keeps the order of first appearance. Runs with the same job count share an instance file, for
// example, which should be listed once.
void add_once(std::vector<std::string>& names, const std::string& name) {
  if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

// The files of one kind, one per line, the first followed by what the files hold.
void print_files(std::ostream& out, const std::vector<std::string>& names, std::string_view meaning,
                 std::size_t width) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    out << "  " << names[i];
    // width must be at least the length of the first name, since the unsigned subtraction would
    // otherwise wrap to a huge count. With width 20 and a name of 14 characters, 8 spaces follow.
    if (i == 0) out << std::string(width + 2 - names[i].size(), ' ') << meaning;
    out << '\n';
  }
}

}  // namespace

bool asks_for_help(std::span<const char* const> arguments) {
  // Taking each argument as a string_view makes == compare characters instead of pointers; no
  // argument may be null.
  return std::any_of(arguments.begin(), arguments.end(), [](std::string_view argument) {
    return argument == "--help" || argument == "-h";
  });
}

std::string program_help(std::string_view program_name, const ExperimentPreset& preset) {
  std::vector<std::string> instances, weights, fronts, time_logs;
  const std::vector<RunDescription> runs = list_runs(preset);
  for (const RunDescription& run : runs) {
    const RunFileNames files = legacy_file_names(fun_type_number(run.fun_type), run.job_count,
                                                 run.replication, preset.objective_count);
    add_once(instances, instance_file_name(run.job_count));
    add_once(weights, legacy_run_inputs(run, preset.objective_count).weights_file);
    add_once(fronts, files.front);
    // Without a time log this list stays empty, and print_files then writes nothing for it.
    if (preset.time_log) add_once(time_logs, files.time_log);
  }
  std::size_t width = 0;
  for (const auto* names : {&instances, &weights, &fronts, &time_logs}) {
    for (const std::string& name : *names) width = std::max(width, name.size());
  }

  std::ostringstream out;
  out << "Usage: " << program_name << " [--help | -h]\n\n"
      << "Carries out the experiment plan fixed at build time: the permutation flow shop on "
      << legacy_machine_count << " machines,\n"
      << "the makespan and the maximum tardiness minimised by a decomposition-based evolutionary\n"
      << "algorithm, in " << runs.size() << " runs of " << preset.evaluation_budget
      << " schedule evaluations each:\n"
      << "  jobs " << listed(preset.job_counts, itself) << "; Fun_type "
      << listed(preset.fun_types, fun_type_number) << "; population "
      << listed(preset.population_sizes, itself) << "; " << preset.replications
      << (preset.replications == 1 ? " replication.\n" : " replications.\n")
      << "--help and -h print this text and exit; every other argument is ignored, and no\n"
      << "configuration is read (karvo_sweep carries out plans written in a file).\n\n"
      << "Reads, relative to the working directory:\n";
  print_files(out, instances, "processing times job by job, then due dates", width);
  print_files(out, weights, "one weight vector per line", width);
  out << "Writes, relative to the working directory (the folders must exist; none is created):\n";
  print_files(out, fronts, "a run's final front: makespan<TAB>tardiness<TAB> lines", width);
  print_files(out, time_logs, "one line of wall-clock seconds appended per run", width);
  out << "\nStandard output: each run's header and the generation that spent its budget. Standard\n"
      << "error: one line per problem, naming the file. Exit status: 0 when every run read its\n"
      << "input and wrote its files, 1 otherwise.\n";
  return out.str();
}

}  // namespace karvo
