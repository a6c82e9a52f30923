// The irace tuning of tuning/: irace itself on a scratch copy of the folder with a small budget,
// the target runner's cost against R's eaf, its failures, and make_bounds.sh on reference fronts.
// The tests that need R are skipped where Rscript, irace or eaf is missing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/child_process.hpp"
#include "tests/e2e/program_runner.hpp"
#include "tests/support/scratch_directory.hpp"

#ifndef KARVO_SWEEP_PROGRAM
#error "the tuning tests need KARVO_SWEEP_PROGRAM"
#endif
#ifndef KARVO_NORMALISED_HYPERVOLUME_PROGRAM
#error "the tuning tests need KARVO_NORMALISED_HYPERVOLUME_PROGRAM"
#endif
#ifndef KARVO_TUNING_DIRECTORY
#error "the tuning tests need KARVO_TUNING_DIRECTORY"
#endif

namespace karvo {
namespace {

namespace fs = std::filesystem;
using e2e::ProgramResult;
using e2e::RunOptions;

const fs::path sweep_program = KARVO_SWEEP_PROGRAM;
const fs::path hypervolume_program = KARVO_NORMALISED_HYPERVOLUME_PROGRAM;
const fs::path tuning_directory = KARVO_TUNING_DIRECTORY;
// Evaluations per run in these tests: each run takes a few milliseconds.
const std::string test_budget = "2000";

// A copy of the tuning folder's files in `scratch`/tuning, so that nothing is written into the
// source tree.
fs::path copy_tuning(const TemporaryDirectory& scratch) {
  const fs::path copy = scratch.path() / "tuning";
  fs::create_directory(copy);
  for (const char* name : {"scenario.txt", "parameters.txt", "instances.txt", "plan.toml",
                           "bounds.csv", "target-runner", "make_bounds.sh"}) {
    fs::copy_file(tuning_directory / name, copy / name);
  }
  for (const char* script : {"target-runner", "make_bounds.sh"}) {
    fs::permissions(copy / script, fs::perms::owner_all, fs::perm_options::add);
  }
  return copy;
}

std::vector<std::string> words_of(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Rscript, when it can load `package`; empty otherwise.
std::string rscript_with(const std::string& package) {
  const std::string rscript = find_program("Rscript");
  if (rscript.empty()) return {};
  const ProgramResult probe =
      e2e::run_program(rscript, fs::temp_directory_path(),
                       {"--vanilla", "-e", "suppressMessages(library(" + package + "))"});
  return probe.exit_status == 0 ? rscript : std::string{};
}

ProgramResult run_runner(const fs::path& tuning, const std::vector<std::string>& arguments,
                         const std::string& program = sweep_program.string()) {
  RunOptions options;
  options.arguments = arguments;
  options.environment = {"KARVO_SWEEP=" + program, "KARVO_TUNING_BUDGET=" + test_budget};
  return e2e::run_program_with(tuning / "target-runner", tuning, options);
}

// The --set options of the best configuration irace printed, and its id.
struct BestConfiguration {
  std::string id;
  std::vector<std::string> settings;
};

BestConfiguration best_of(const std::string& irace_output) {
  const std::vector<std::string> lines = lines_of(irace_output);
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    if (lines[i].starts_with("# Best configurations as commandlines")) {
      std::vector<std::string> words = words_of(lines[i + 1]);
      if (words.empty()) break;
      return {words.front(), {words.begin() + 1, words.end()}};
    }
  }
  return {};
}

TEST(Tuning, IraceFinishesAndTheBestConfigurationsRunsAreInTheResults) {
  const std::string rscript = rscript_with("irace");
  if (rscript.empty()) GTEST_SKIP() << "Rscript with the irace package is not installed";
  TemporaryDirectory scratch;
  const fs::path tuning = copy_tuning(scratch);

  // 300 experiments are the fewest irace 3.5 accepts for the parameters file.
  RunOptions options;
  options.arguments = {"--vanilla",  "-e",           "irace::irace.cmdline()",
                       "--scenario", "scenario.txt", "--max-experiments",
                       "300",        "--parallel",   "4"};
  options.environment = {"KARVO_SWEEP=" + sweep_program.string(),
                         "KARVO_TUNING_BUDGET=" + test_budget};
  const ProgramResult irace = e2e::run_program_with(rscript, tuning, options);
  ASSERT_EQ(irace.exit_status, 0) << irace.standard_output << irace.standard_error;
  EXPECT_TRUE(fs::exists(tuning / "irace.Rdata"));

  const BestConfiguration best = best_of(irace.standard_output);
  ASSERT_FALSE(best.id.empty()) << irace.standard_output;
  ASSERT_FALSE(best.settings.empty()) << irace.standard_output;

  // Each folder of the best configuration holds the run of one seed: its front and record, and
  // the plan of exactly these settings, under which the run gives the same front again.
  int folders = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(tuning / "results")) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with("c" + best.id + "-s")) continue;
    ++folders;
    std::vector<fs::path> fronts;
    for (const fs::directory_entry& file : fs::directory_iterator(entry.path())) {
      if (file.path().extension() == ".dat") fronts.push_back(file.path());
    }
    ASSERT_EQ(fronts.size(), 1u) << entry.path();
    const fs::path& front = fronts.front();
    fs::path record = entry.path() / "records" / front.filename();
    EXPECT_TRUE(fs::exists(record.replace_extension(".csv"))) << record;
    EXPECT_TRUE(fs::exists(entry.path() / "runs.csv")) << entry.path();

    std::vector<std::string> arguments = {(tuning / "plan.toml").string()};
    arguments.insert(arguments.end(), best.settings.begin(), best.settings.end());
    for (const std::string& setting : {"experiment.seed=" + name.substr(name.find("-s") + 2),
                                       "experiment.results=\"" + entry.path().string() + "\"",
                                       "algorithm.evaluation_budget=" + test_budget}) {
      arguments.insert(arguments.end(), {"--set", setting});
    }
    std::vector<std::string> listing_arguments = arguments;
    listing_arguments.push_back("--list");
    const ProgramResult listing = e2e::run_program(sweep_program, tuning, listing_arguments);
    ASSERT_EQ(listing.exit_status, 0) << listing.standard_error;
    std::string number;
    for (const std::string& line : lines_of(listing.standard_output)) {
      if (line.ends_with("\t" + front.string())) number = line.substr(0, line.find('\t'));
    }
    ASSERT_FALSE(number.empty()) << front << " is not a run of the best configuration:\n"
                                 << listing.standard_output;
    const std::string before = read_text_file(front);
    // Without its record the run is not done, and is carried out again.
    fs::remove(record);
    arguments.insert(arguments.end(), {"--runs", number});
    const ProgramResult again = e2e::run_program(sweep_program, tuning, arguments);
    ASSERT_EQ(again.exit_status, 0) << again.standard_error;
    EXPECT_EQ(read_text_file(front), before) << front;
  }
  EXPECT_GT(folders, 0) << "no results of configuration " << best.id;
}

// The runner's cost is minus eaf's hypervolume of the front normalised by the bounds, against
// (1.1, 1.1): with the shipped bounds, with bounds that leave some points beyond the reference
// point, and with an objective whose ideal and nadir coincide.
TEST(Tuning, TheCostIsMinusTheHypervolumeOfEaf) {
  const std::string rscript = rscript_with("eaf");
  if (rscript.empty()) GTEST_SKIP() << "Rscript with the eaf package is not installed";
  TemporaryDirectory scratch;
  const fs::path tuning = copy_tuning(scratch);
  const std::vector<std::string> settings = {"--set", "experiment.fun_types=[2]", "--set",
                                             "algorithm.crossover=every"};
  struct Case {
    const char* what;
    const char* bounds;  // the row of ta022 in bounds.csv, or empty for the shipped one
  };
  const Case cases[] = {
      {"the shipped bounds", ""},
      {"points beyond the reference point", "ta022,2200,100,2400,500,test"},
      {"tardiness ideal and nadir equal", "ta022,2100,1000,2600,1000,test"},
  };
  for (const Case& c : cases) {
    if (*c.bounds != '\0') {
      write_text_file(tuning / "bounds.csv",
                      "instance,ideal_makespan,ideal_tardiness,nadir_makespan,nadir_tardiness,"
                      "ideal_from\n" +
                          std::string(c.bounds) + "\n");
    }
    std::vector<std::string> arguments = {"7", "2", "4242", "ta022"};
    arguments.insert(arguments.end(), settings.begin(), settings.end());
    const ProgramResult runner = run_runner(tuning, arguments);
    ASSERT_EQ(runner.exit_status, 0) << c.what << ": " << runner.standard_error;
    const std::vector<std::string> printed = words_of(runner.standard_output);
    ASSERT_EQ(printed.size(), 1u) << c.what << ": " << runner.standard_output;

    const std::string script =
        "suppressMessages(library(eaf))\n"
        "f <- as.matrix(read.table('results/c7-s4242/ta022_F2_P100_R1.dat'))\n"
        "b <- read.csv('bounds.csv'); b <- b[b$instance == 'ta022', ]\n"
        "range <- function(i, n) if (n > i) n - i else 1\n"
        "x <- cbind((f[, 1] - b$ideal_makespan) / range(b$ideal_makespan, b$nadir_makespan),\n"
        "           (f[, 2] - b$ideal_tardiness) / range(b$ideal_tardiness, b$nadir_tardiness))\n"
        "cat(sprintf('%.17g %d %d\\n', hypervolume(x, reference = c(1.1, 1.1)), nrow(x),\n"
        "            sum(x[, 1] >= 1.1 | x[, 2] >= 1.1)))\n";
    write_text_file(tuning / "hypervolume.R", script);
    const ProgramResult r = e2e::run_program(rscript, tuning, {"--vanilla", "hypervolume.R"});
    ASSERT_EQ(r.exit_status, 0) << r.standard_error;
    const std::vector<std::string> expected = words_of(r.standard_output);
    ASSERT_EQ(expected.size(), 3u) << r.standard_output;
    EXPECT_NEAR(std::stod(printed.front()), -std::stod(expected[0]), 1e-9) << c.what;
    if (std::string(c.what) == "points beyond the reference point") {
      EXPECT_GT(std::stoi(expected[2]), 0) << "no point of the front is beyond (1.1, 1.1)";
      EXPECT_LT(std::stoi(expected[2]), std::stoi(expected[1])) << "every point is beyond";
    }
  }
}

// One parameter of parameters.txt: its name, the plan key its switch sets, its values as irace
// gives them, and its condition ("local_search == \"insertion\"", "destruction > 0"), if any.
struct TunedParameter {
  std::string name;
  std::string key;
  std::vector<std::string> values;
  std::string condition;
};

std::vector<TunedParameter> tuned_parameters(const fs::path& file) {
  std::vector<TunedParameter> parameters;
  for (const std::string& line : lines_of(read_text_file(file))) {
    const std::size_t set = line.find("\"--set ");
    const std::size_t open = line.find('(');
    const std::size_t close = line.rfind(')');
    if (line.starts_with("#") || set == std::string::npos || open == std::string::npos) continue;
    TunedParameter parameter;
    parameter.name = words_of(line).front();
    parameter.key = line.substr(set + 7, line.find('=', set) - set - 7);
    std::stringstream values(line.substr(open + 1, close - open - 1));
    for (std::string value; std::getline(values, value, ',');) {
      const std::size_t first = value.find_first_not_of(" \"");
      const std::size_t last = value.find_last_not_of(" \"");
      parameter.values.push_back(value.substr(first, last - first + 1));
    }
    if (const std::size_t bar = line.find('|', close); bar != std::string::npos) {
      parameter.condition = line.substr(line.find_first_not_of(' ', bar + 1));
    }
    parameters.push_back(parameter);
  }
  return parameters;
}

// irace gives a parameter only under its condition, and karvo_sweep refuses a key none of the
// plan's runs reads: each condition must be where the key is read, and each range within the
// key's, so that no configuration irace makes is refused.
TEST(Tuning, TheConditionsOfTheParametersAreWhereTheRunsReadThem) {
  const std::vector<TunedParameter> parameters =
      tuned_parameters(tuning_directory / "parameters.txt");
  ASSERT_GT(parameters.size(), 5u);
  const auto parameter_named = [&](const std::string& name) {
    for (const TunedParameter& parameter : parameters) {
      if (parameter.name == name) return parameter;
    }
    ADD_FAILURE() << "no parameter " << name;
    return TunedParameter{};
  };
  // For each condition, "<key>=<value>" that meets it and one that does not.
  struct Setting {
    std::string meeting;
    std::string failing;
  };
  std::map<std::string, Setting> conditions;
  for (const TunedParameter& parameter : parameters) {
    if (parameter.condition.empty()) continue;
    const std::vector<std::string> words = words_of(parameter.condition);
    ASSERT_EQ(words.size(), 3u) << parameter.condition;
    const TunedParameter decider = parameter_named(words[0]);
    std::string meeting = words[2];
    std::string failing;
    if (words[1] == "==") {
      meeting = meeting.substr(1, meeting.size() - 2);
      for (const std::string& value : decider.values) {
        if (value != meeting) failing = value;
      }
    } else {
      ASSERT_EQ(words[1], ">") << parameter.condition;
      meeting = decider.values.back();
      failing = words[2];
    }
    conditions[parameter.name] = {decider.key + "=" + meeting, decider.key + "=" + failing};
  }
  ASSERT_FALSE(conditions.empty());
  const auto list = [&](const std::vector<std::string>& settings) {
    std::vector<std::string> arguments{"plan.toml", "--list"};
    for (const std::string& setting : settings)
      arguments.insert(arguments.end(), {"--set", setting});
    return e2e::run_program(sweep_program, tuning_directory, arguments);
  };
  // Every parameter without a condition is read whatever the conditions' keys are, at either
  // end of what irace gives it.
  for (const bool last : {false, true}) {
    std::vector<std::string> unconditioned;
    for (const auto& [name, setting] : conditions) unconditioned.push_back(setting.failing);
    for (const TunedParameter& parameter : parameters) {
      if (parameter.condition.empty()) {
        unconditioned.push_back(parameter.key + "=" +
                                (last ? parameter.values.back() : parameter.values.front()));
      }
    }
    const ProgramResult all = list(unconditioned);
    EXPECT_EQ(all.exit_status, 0) << all.standard_error;
  }
  // A conditioned one is read where its condition holds, and refused where it does not.
  for (const auto& [name, setting] : conditions) {
    const TunedParameter parameter = parameter_named(name);
    const std::string value = parameter.key + "=" + parameter.values.front();
    for (const std::string& end : {parameter.values.front(), parameter.values.back()}) {
      const ProgramResult met = list({setting.meeting, parameter.key + "=" + end});
      EXPECT_EQ(met.exit_status, 0) << name << ": " << met.standard_error;
    }
    const ProgramResult failed = list({setting.failing, value});
    EXPECT_EQ(failed.exit_status, 2) << name << " under " << setting.failing;
    EXPECT_NE(failed.standard_error.find("'" + parameter.key + "' is read only with"),
              std::string::npos)
        << failed.standard_error;
  }
}

// What irace needs of the runner for every training instance: one number on standard output.
TEST(Tuning, EveryTrainingInstanceIsOneRunOfThePlanWithBounds) {
  TemporaryDirectory scratch;
  const fs::path tuning = copy_tuning(scratch);
  int instances = 0;
  for (const std::string& line : lines_of(read_text_file(tuning / "instances.txt"))) {
    const std::vector<std::string> words = words_of(line);
    if (words.empty() || words.front().starts_with("#")) continue;
    ++instances;
    const ProgramResult runner =
        run_runner(tuning, {"1", std::to_string(instances), "99", words.front()});
    EXPECT_EQ(runner.exit_status, 0) << words.front() << ": " << runner.standard_error;
    const std::vector<std::string> printed = words_of(runner.standard_output);
    ASSERT_EQ(printed.size(), 1u) << words.front() << ": " << runner.standard_output;
    EXPECT_LT(std::stod(printed.front()), 0.0) << words.front() << ": no point inside the box";
  }
  EXPECT_EQ(instances, 10);
}

// On a failure the runner prints nothing on standard output (irace would read it as a cost),
// one line on standard error naming what failed, and exits 1.
TEST(Tuning, TheRunnerNamesWhatFailedInOneLine) {
  TemporaryDirectory scratch;
  const fs::path tuning = copy_tuning(scratch);
  struct Case {
    std::vector<std::string> arguments;
    std::string program;
    std::string named;  // a part of the line on standard error
  };
  const std::string program = sweep_program.string();
  const Case cases[] = {
      {{"1", "1", "5", "ta099"}, program, "instance 'ta099' is not one run of the plan"},
      {{"1", "1", "5", "ta021", "--set", "algorithm.crossover=2"},
       program,
       "'algorithm.crossover' must be a probability"},
      {{"1", "1", "5", "ta021", "--set", "algorithm.colour=blue"},
       program,
       "no key 'algorithm.colour'"},
      {{"1", "1", "5", "ta021", "--crossover", "0.5"},
       program,
       "argument '--crossover' is not '--set SECTION.KEY=VALUE'"},
      {{"1", "1", "5"}, program, "usage: target-runner"},
      {{"x", "1", "5", "ta021"}, program, "configuration id 'x' is not a number"},
      {{"1", "1", "5", "ta021"}, (scratch.path() / "none").string(), "no such program"},
  };
  for (const Case& c : cases) {
    const ProgramResult runner = run_runner(tuning, c.arguments, c.program);
    EXPECT_EQ(runner.exit_status, 1) << c.named;
    EXPECT_EQ(runner.standard_output, "") << c.named;
    EXPECT_EQ(lines_of(runner.standard_error).size(), 1u) << runner.standard_error;
    EXPECT_TRUE(runner.standard_error.starts_with("target-runner: ")) << runner.standard_error;
    EXPECT_NE(runner.standard_error.find(c.named), std::string::npos) << runner.standard_error;
  }

  // A folder that holds the run of another configuration is refused, not overwritten.
  ASSERT_EQ(run_runner(tuning, {"3", "1", "5", "ta021"}).exit_status, 0);
  const ProgramResult other =
      run_runner(tuning, {"3", "1", "5", "ta021", "--set", "algorithm.mutation_parent=neighbour"});
  EXPECT_EQ(other.exit_status, 1);
  EXPECT_NE(other.standard_error.find("another plan"), std::string::npos) << other.standard_error;

  // An instance of the plan without bounds.
  write_text_file(tuning / "bounds.csv",
                  "instance,ideal_makespan,ideal_tardiness,nadir_makespan,nadir_tardiness,"
                  "ideal_from\nta022,2200,100,2400,500,test\n");
  const ProgramResult unbounded = run_runner(tuning, {"4", "1", "5", "ta021"});
  EXPECT_EQ(unbounded.exit_status, 1);
  EXPECT_EQ(unbounded.standard_output, "");
  EXPECT_NE(unbounded.standard_error.find("no bounds for instance 'ta021'"), std::string::npos)
      << unbounded.standard_error;
}

// The cost comes from tools/normalised_hypervolume; a missing or failing tool is named in the
// runner's one line.
TEST(Tuning, TheRunnerNamesAHypervolumeToolThatFails) {
  TemporaryDirectory scratch;
  const fs::path tuning = copy_tuning(scratch);
  struct Case {
    std::string tool;
    std::string named;
  };
  const Case cases[] = {
      {(scratch.path() / "none").string(), "none: no such program"},
      {find_program("false"), "cannot compute the hypervolume"},
  };
  for (const Case& c : cases) {
    RunOptions options;
    options.arguments = {"1", "1", "5", "ta021"};
    options.environment = {"KARVO_SWEEP=" + sweep_program.string(),
                           "KARVO_TUNING_BUDGET=" + test_budget,
                           "KARVO_NORMALISED_HYPERVOLUME=" + c.tool};
    const ProgramResult runner = e2e::run_program_with(tuning / "target-runner", tuning, options);
    EXPECT_EQ(runner.exit_status, 1) << c.named;
    EXPECT_EQ(runner.standard_output, "") << c.named;
    EXPECT_EQ(lines_of(runner.standard_error).size(), 1u) << runner.standard_error;
    EXPECT_NE(runner.standard_error.find(c.named), std::string::npos) << runner.standard_error;
  }
}

// The tool itself: one number for a sound front, one line naming the file or the argument that
// is wrong otherwise.
TEST(Tuning, TheHypervolumeToolNamesWhatIsWrong) {
  TemporaryDirectory scratch;
  scratch.write("front.dat", "2\t6\t\n5\t3\t\n");
  scratch.write("damaged.dat", "2\t6\t\n5 3\n");
  struct Case {
    std::vector<std::string> arguments;
    int exit_status;
    std::string output;
    std::string named;  // a part of the line on standard error
  };
  // (2,6) and (5,3) in the box from (0,0) to (10,10), below (11,11): 0.3 * 0.5 + 0.6 * 0.8.
  const Case cases[] = {
      {{"front.dat", "0", "0", "10", "10"}, 0, "0.63\n", ""},
      {{"front.dat", "0", "0", "10", "10", "--reference", "1"}, 0, "0.47\n", ""},
      {{"damaged.dat", "0", "0", "10", "10"}, 1, "", "damaged.dat: line 2: expected two integers"},
      {{"missing.dat", "0", "0", "10", "10"}, 1, "", "missing.dat: cannot open"},
      {{"front.dat", "0", "0", "10", "nan"}, 2, "", "must be finite numbers"},
      {{"front.dat", "0", "0", "10"}, 2, "", "NADIR_TARDINESS is required"},
  };
  for (const Case& c : cases) {
    const ProgramResult tool = e2e::run_program(hypervolume_program, scratch.path(), c.arguments);
    EXPECT_EQ(tool.exit_status, c.exit_status)
        << c.arguments.front() << ": " << tool.standard_error;
    EXPECT_EQ(tool.standard_output, c.output) << c.arguments.front();
    if (c.named.empty()) continue;
    EXPECT_EQ(lines_of(tool.standard_error).size(), 1u) << tool.standard_error;
    EXPECT_NE(tool.standard_error.find(c.named), std::string::npos) << tool.standard_error;
  }
}

// The ideal and nadir of each instance's row, without the instance's name.
std::string row_of(const std::string& table, const std::string& instance) {
  for (const std::string& line : lines_of(table)) {
    if (line.starts_with(instance + ",")) return line.substr(instance.size() + 1);
  }
  return {};
}

// bounds.csv is what make_bounds.sh gives on the shipped plan and reference fronts: its sweep is
// seeded, and the plan has not changed since the bounds were made.
TEST(Tuning, TheShippedBoundsAreWhatMakeBoundsGives) {
  TemporaryDirectory scratch;
  const fs::path tuning = copy_tuning(scratch);
  const fs::path fronts = tuning_directory / ".." / "experiment" / "reference-fronts";
  if (fs::exists(fronts)) {
    fs::create_directory(scratch.path() / "experiment");
    fs::copy(fronts, scratch.path() / "experiment" / "reference-fronts",
             fs::copy_options::recursive);
  }
  const ProgramResult made =
      e2e::run_program(tuning / "make_bounds.sh", tuning, {sweep_program.string()});
  ASSERT_EQ(made.exit_status, 0) << made.standard_error;
  EXPECT_EQ(read_text_file(tuning / "bounds.csv"), read_text_file(tuning_directory / "bounds.csv"));
}

// A reference front lowers the ideal of its instance, whatever its comment lines, blank lines
// and separators, and changes nothing else; a malformed one leaves bounds.csv as it was.
TEST(Tuning, AReferenceFrontSharpensTheIdealOfItsInstance) {
  TemporaryDirectory scratch;
  const fs::path tuning = copy_tuning(scratch);
  write_text_file(tuning / "instances.txt", "# two\nta021\nta022  # the second\n");
  std::string plan = read_text_file(tuning / "plan.toml");
  const std::string budget = "evaluation_budget = 100000";
  ASSERT_NE(plan.find(budget), std::string::npos);
  plan.replace(plan.find(budget), budget.size(), "evaluation_budget = " + test_budget);
  write_text_file(tuning / "plan.toml", plan);

  const auto make_bounds = [&] {
    return e2e::run_program(tuning / "make_bounds.sh", tuning, {sweep_program.string()});
  };
  ProgramResult made = make_bounds();
  ASSERT_EQ(made.exit_status, 0) << made.standard_error;
  const std::string from_sweep = read_text_file(tuning / "bounds.csv");
  ASSERT_EQ(lines_of(from_sweep).size(), 3u) << from_sweep;
  const std::string ta021 = row_of(from_sweep, "ta021");
  ASSERT_TRUE(ta021.ends_with(",sweep")) << from_sweep;

  // 2000 is below the best makespan of ta021 (2297): only the reference front can give it.
  scratch.write("experiment/reference-fronts/ta021.dat",
                "# reference front of ta021\n# makespan tardiness\n\n2000 5\n 2900\t0\t\n");
  made = make_bounds();
  ASSERT_EQ(made.exit_status, 0) << made.standard_error;
  const std::string sharpened = read_text_file(tuning / "bounds.csv");
  const std::string nadir = ta021.substr(ta021.find(',', ta021.find(',') + 1));
  EXPECT_EQ(row_of(sharpened, "ta021"), "2000,0" + nadir.substr(0, nadir.rfind(',')) +
                                            ",sweep and experiment/reference-fronts/ta021.dat");
  EXPECT_EQ(row_of(sharpened, "ta022"), row_of(from_sweep, "ta022"));

  scratch.write("experiment/reference-fronts/ta021.dat", "# makespan tardiness\n2000\n");
  const ProgramResult refused = make_bounds();
  EXPECT_EQ(refused.exit_status, 1);
  EXPECT_EQ(lines_of(refused.standard_error).size(), 1u) << refused.standard_error;
  EXPECT_NE(refused.standard_error.find("ta021.dat: a line is not 'makespan tardiness'"),
            std::string::npos)
      << refused.standard_error;
  EXPECT_EQ(read_text_file(tuning / "bounds.csv"), sharpened);
}

// A tuning of another pair takes its bounds from the reference fronts of that pair, names its
// columns by it, and the target runner reads them: the default pair's fronts play no part.
TEST(Tuning, AnotherPairTakesTheReferenceFrontsOfThatPair) {
  TemporaryDirectory scratch;
  const fs::path tuning = copy_tuning(scratch);
  write_text_file(tuning / "instances.txt", "ta021\n");
  std::string plan = read_text_file(tuning / "plan.toml");
  for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
           {"evaluation_budget = 100000", "evaluation_budget = " + test_budget},
           {"[experiment]\n", "[experiment]\nobjectives = [\"makespan\", \"total_flowtime\"]\n"}}) {
    ASSERT_NE(plan.find(from), std::string::npos) << from;
    plan.replace(plan.find(from), from.size(), to);
  }
  write_text_file(tuning / "plan.toml", plan);
  // Both below every point a run reaches (ta021's best makespan is 2297).
  scratch.write("experiment/reference-fronts/ta021.dat", "1000 0\n");
  scratch.write("experiment/reference-fronts-makespan-total_flowtime/ta021.dat", "2000 5\n");

  const ProgramResult made =
      e2e::run_program(tuning / "make_bounds.sh", tuning, {sweep_program.string()});
  ASSERT_EQ(made.exit_status, 0) << made.standard_error;
  const std::vector<std::string> bounds = lines_of(read_text_file(tuning / "bounds.csv"));
  ASSERT_EQ(bounds.size(), 2u);
  EXPECT_EQ(bounds[0],
            "instance,ideal_makespan,ideal_total_flowtime,nadir_makespan,nadir_total_flowtime,"
            "ideal_from");
  EXPECT_TRUE(bounds[1].starts_with("ta021,2000,5,")) << bounds[1];
  EXPECT_TRUE(bounds[1].ends_with(
      ",sweep and experiment/reference-fronts-makespan-total_flowtime/ta021.dat"))
      << bounds[1];
  const ProgramResult runner = run_runner(tuning, {"1", "1", "5", "ta021"});
  ASSERT_EQ(runner.exit_status, 0) << runner.standard_error;
  EXPECT_TRUE(runner.standard_output.starts_with("-")) << runner.standard_output;
}

}  // namespace
}  // namespace karvo
