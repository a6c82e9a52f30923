// Runs the real karvo_sweep: the shipped plans of the two programs against the programs
// themselves, and a plan over built-in instances with several machine counts carried out
// serially, by several workers, run by run, twice, killed and resumed. Every way must give the
// same bytes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "plan/plan_keys.hpp"
#include "tests/e2e/program_runner.hpp"
#include "tests/e2e/results_contents.hpp"
#include "tests/support/scratch_directory.hpp"

namespace karvo {

namespace fs = std::filesystem;

namespace {

const fs::path experiment_directory = KARVO_EXPERIMENT_DIRECTORY;
const fs::path sweep_program = KARVO_SWEEP_PROGRAM;

using e2e::count_of;
using e2e::results_of;

// A plan of 12 short runs over instances with 5, 10 and 20 machines, with its results folder
// `results`.
std::string mixed_plan(const std::string& results, const std::string& fun_types = "[2, 3]",
                       int budget = 4000) {
  return "[experiment]\nresults = \"" + results + "\"\nfun_types = " + fun_types +
         "\nreplications = 2\nsnapshots = [500, 2000]\n[algorithm]\nevaluation_budget = " +
         std::to_string(budget) +
         "\n"
         "[[instance]]\ntaillard = \"ta001\"\n[[instance]]\ntaillard = \"ta011\"\n"
         "[[instance]]\ntaillard = \"ta021\"\n";
}

// A folder grown to a larger plan holds what a fresh sweep of that plan writes, the records
// aside (a record keeps the number its run had when it was written; runs.csv numbers them anew),
// and the fronts it held `before` as they were.
void expect_grown_as_fresh(const std::map<std::string, std::string>& before, const fs::path& grown,
                           const fs::path& fresh_folder) {
  auto after = results_of(grown);
  auto fresh = results_of(fresh_folder);
  for (auto* folder : {&after, &fresh}) {
    std::erase_if(*folder, [](const auto& file) { return file.first.starts_with("records/"); });
  }
  EXPECT_EQ(after, fresh);
  for (const auto& [name, bytes] : before) {
    if (name.ends_with(".dat")) {
      EXPECT_EQ(after[name], bytes) << name;
    }
  }
}

class SweepProgram : public ::testing::Test {
 protected:
  e2e::ProgramResult sweep(const std::vector<std::string>& arguments) {
    return e2e::run_program(sweep_program, scratch.path(), arguments);
  }

  // The folders of the plan `plan(name)` gives, carried out with one worker ("serial"), with six
  // ("parallel") and run by run, each of its `runs` alone ("run_by_run", then --status), which
  // must hold the same bytes: the "serial" one, by file.
  std::map<std::string, std::string> carried_out_three_ways(
      const std::function<std::string(const std::string&)>& plan, int runs) {
    std::map<std::string, std::map<std::string, std::string>> results;
    for (const std::string name : {"serial", "parallel", "run_by_run"}) {
      scratch.write(name + ".toml", plan(name));
      if (name == "run_by_run") {
        for (int run = 1; run <= runs; ++run) {
          EXPECT_EQ(sweep({name + ".toml", "--runs", std::to_string(run)}).exit_status, 0) << run;
        }
        EXPECT_EQ(sweep({name + ".toml", "--status"}).exit_status, 0);
      } else {
        const e2e::ProgramResult result =
            sweep({name + ".toml", "-j", name == "serial" ? "1" : "6"});
        EXPECT_EQ(result.exit_status, 0) << result.standard_error;
      }
      results[name] = results_of(scratch.path() / name);
    }
    EXPECT_EQ(results["parallel"], results["serial"]);
    EXPECT_EQ(results["run_by_run"], results["serial"]);
    return results["serial"];
  }

  TemporaryDirectory scratch;
};

// With one worker the runs go on from each other's state; with several each starts from a state
// computed for it. Both give the programs' bytes.
TEST_F(SweepProgram, TheShippedPlansWriteWhatTheTwoProgramsWrite) {
  struct Legacy {
    fs::path program;
    std::string plan;
    int time_log_lines;
  };
  for (const Legacy& legacy : {Legacy{KARVO_PROGRAM, "KARVO.toml", 0},
                               Legacy{KARVO_TIMED_PROGRAM, "KARVO_timed.toml", 2}}) {
    const TemporaryDirectory by_program;
    e2e::prepare_working_directory(experiment_directory, by_program.path());
    const e2e::ProgramResult expected = e2e::run_program(legacy.program, by_program.path());
    const auto fronts = results_of(by_program.path() / "ParetoFront");
    EXPECT_FALSE(fronts.empty());
    for (const char* workers : {"1", "3"}) {
      const std::string label = legacy.plan + " -j " + workers;
      const TemporaryDirectory by_plan;
      e2e::prepare_working_directory(experiment_directory, by_plan.path());
      const e2e::ProgramResult got = e2e::run_program(
          sweep_program, by_plan.path(),
          {(experiment_directory / "plans" / legacy.plan).string(), "-j", workers});
      EXPECT_EQ(got.exit_status, expected.exit_status) << label;
      EXPECT_EQ(got.standard_output, expected.standard_output) << label;
      EXPECT_EQ(got.standard_error, expected.standard_error) << label;
      EXPECT_EQ(results_of(by_plan.path() / "ParetoFront"), fronts) << label;
      if (legacy.time_log_lines > 0) {
        const std::string log = read_text_file(by_plan.path() / "TimeLOG/KARVO_F3_202_LOG.dat");
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), legacy.time_log_lines) << label;
      }
    }
  }
}

TEST_F(SweepProgram, SerialParallelRunByRunAndRepeatedSweepsGiveTheSameBytes) {
  const std::map<std::string, std::vector<std::vector<std::string>>> ways{
      {"serial", {{"-j", "1"}}},
      {"parallel", {{"-j", "5"}}},
      {"again", {{"-j", "1"}}},
      {"run_by_run", {}},
  };
  std::map<std::string, std::map<std::string, std::string>> results;
  std::map<std::string, std::string> traces;
  for (const auto& [name, calls] : ways) {
    const std::string plan = name + ".toml";
    scratch.write(plan, mixed_plan(name));
    std::vector<std::vector<std::string>> invocations = calls;
    if (name == "run_by_run") {
      for (int run = 12; run >= 1; --run) invocations.push_back({"--runs", std::to_string(run)});
      invocations.push_back({"--status"});
    }
    for (std::vector<std::string> arguments : invocations) {
      arguments.insert(arguments.begin(), plan);
      const e2e::ProgramResult result = sweep(arguments);
      ASSERT_EQ(result.exit_status, 0) << name << ": " << result.standard_error;
      ASSERT_EQ(result.standard_error, "") << name;
      traces[name] += result.standard_output;
    }
    results[name] = results_of(scratch.path() / name);
  }
  // The plan and its hash, runs.csv, and per run a record, a front, its schedules and its
  // snapshots.
  EXPECT_EQ(results["serial"].size(), 3u + 12u * 4u);
  EXPECT_EQ(results["parallel"], results["serial"]);
  EXPECT_EQ(results["again"], results["serial"]);
  EXPECT_EQ(results["run_by_run"], results["serial"]);
  EXPECT_EQ(traces["parallel"], traces["serial"]);
  // Each run's first line names it: number, instance, configuration, replication and size.
  EXPECT_NE(traces["serial"].find("run 8: ta011, F3_P150, replication 2 (20 jobs, 10 machines)\n"),
            std::string::npos)
      << traces["serial"];
  // A results folder's recorded plan is a plan the sweep reads again.
  const e2e::ProgramResult status = sweep({"serial/plan.toml", "--status"});
  EXPECT_EQ(status.exit_status, 0) << status.standard_error;
  EXPECT_EQ(status.standard_output, "serial: 12 runs, 12 done, 0 missing, 0 failed\n");
}

TEST_F(SweepProgram, ASweepKilledAtAnyPointResumesToTheSameFiles) {
  // Runs long enough (some tens of milliseconds each) for the kill to find some of them part-way,
  // and at most 5 of the 12 done before it, so that a loaded machine still finds the sweep
  // unfinished.
  scratch.write("whole.toml", mixed_plan("whole", "[2, 3]", 400000));
  ASSERT_EQ(sweep({"whole.toml", "-j", "1"}).exit_status, 0);
  const auto whole = results_of(scratch.path() / "whole");
  for (const int finished_before_kill : {0, 2, 5}) {
    const std::string name = "killed" + std::to_string(finished_before_kill);
    scratch.write(name + ".toml", mixed_plan(name, "[2, 3]", 400000));
    const pid_t sweep_process =
        e2e::start_program(sweep_program, scratch.path(), {name + ".toml", "-j", "2"});
    const fs::path records = scratch.path() / name / "records";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
      std::error_code error;
      const auto count =
          std::distance(fs::directory_iterator(records, error), fs::directory_iterator());
      if (!error && count >= finished_before_kill) break;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ::kill(sweep_process, SIGKILL);
    e2e::wait_for_program(sweep_process);
    // The killed sweep left only whole files under their names: every record names a front
    // that is there.
    EXPECT_FALSE(fs::exists(scratch.path() / name / "runs.csv")) << name;
    const e2e::ProgramResult resumed = sweep({name + ".toml", "--resume"});
    ASSERT_EQ(resumed.exit_status, 0) << resumed.standard_error;
    EXPECT_EQ(results_of(scratch.path() / name), whole) << "killed after " << finished_before_kill;
    // Once every run is done, resuming carries out nothing, and says so.
    const e2e::ProgramResult again = sweep({name + ".toml", "--resume"});
    EXPECT_EQ(again.exit_status, 0);
    EXPECT_EQ(again.standard_output, "nothing to do: 12 of 12 runs done\n") << name;
  }
}

// A run is done when its record and its files agree: a front emptied, cut short, swapped for
// another run's, replaced by a directory or a link to /dev/null, or a deleted snapshots file makes
// the run missing again, said in one line, and --resume makes it again, byte for byte.
TEST_F(SweepProgram, ADamagedOrMissingFileMakesItsRunMissingAndResumeRepairsIt) {
  scratch.write("plan.toml", mixed_plan("results"));
  ASSERT_EQ(sweep({"plan.toml", "-j", "4"}).exit_status, 0);
  const auto whole = results_of(scratch.path() / "results");
  const fs::path results = scratch.path() / "results";
  const std::pair<const char*, std::function<void()>> damages[] = {
      {"emptied", [&] { write_text_file(results / "ta001_F2_P150_R1.dat", ""); }},
      {"cut short",
       [&] {
         const std::string front = read_text_file(results / "ta011_F3_P150_R2.dat");
         write_text_file(results / "ta011_F3_P150_R2.dat", front.substr(0, front.size() / 2));
       }},
      {"swapped",
       [&] {
         fs::copy_file(results / "ta021_F2_P150_R1.dat", results / "ta021_F2_P150_R2.dat",
                       fs::copy_options::overwrite_existing);
       }},
      {"a directory",
       [&] {
         fs::remove(results / "ta001_F3_P150_R1.dat");
         fs::create_directory(results / "ta001_F3_P150_R1.dat");
       }},
      {"a link to /dev/null",
       [&] {
         fs::remove(results / "ta011_F2_P150_R1.dat");
         fs::create_symlink("/dev/null", results / "ta011_F2_P150_R1.dat");
       }},
      {"snapshots deleted", [&] { fs::remove(results / "snapshots/ta021_F3_P150_R1.dat"); }},
  };
  for (const auto& [damage, make] : damages) {
    make();
    const e2e::ProgramResult status = sweep({"plan.toml", "--status"});
    EXPECT_EQ(status.exit_status, 1) << damage;
    EXPECT_NE(status.standard_output.find("11 done, 1 missing"), std::string::npos)
        << damage << ": " << status.standard_output;
    EXPECT_EQ(std::count(status.standard_error.begin(), status.standard_error.end(), '\n'), 1)
        << damage << ": " << status.standard_error;
    EXPECT_NE(status.standard_error.find("counts as missing"), std::string::npos) << damage;
    if (fs::is_directory(fs::symlink_status(results / "ta001_F3_P150_R1.dat"))) {
      fs::remove(results / "ta001_F3_P150_R1.dat");  // the sweep replaces files, not folders
    }
    const e2e::ProgramResult resumed = sweep({"plan.toml", "--resume"});
    EXPECT_EQ(resumed.exit_status, 0) << damage << ": " << resumed.standard_error;
    EXPECT_EQ(results_of(results), whole) << damage;
  }
}

// A results folder's own plan.toml is about that folder, wherever it was moved: --status counts
// its runs and --resume has nothing to do, and the old path is never made again.
TEST_F(SweepProgram, AMovedResultsFolderIsTheFolderOfItsOwnPlan) {
  scratch.write("plan.toml", mixed_plan("first/results"));
  ASSERT_EQ(sweep({"plan.toml", "-j", "4"}).exit_status, 0);
  const auto whole = results_of(scratch.path() / "first/results");
  fs::create_directory(scratch.path() / "moved");
  fs::rename(scratch.path() / "first/results", scratch.path() / "moved/here");
  fs::remove(scratch.path() / "first");
  const e2e::ProgramResult status = sweep({"moved/here/plan.toml", "--status"});
  EXPECT_EQ(status.exit_status, 0) << status.standard_error;
  EXPECT_NE(status.standard_output.find("12 done, 0 missing"), std::string::npos)
      << status.standard_output;
  const e2e::ProgramResult resumed = sweep({"moved/here/plan.toml", "--resume"});
  EXPECT_EQ(resumed.exit_status, 0) << resumed.standard_error;
  EXPECT_EQ(results_of(scratch.path() / "moved/here"), whole);
  EXPECT_FALSE(fs::exists(scratch.path() / "first"));
}

// A sweep never carries out again, unasked, runs that are done: without --resume it refuses,
// saying how many are done, and --resume says when there is nothing to do. --status of a folder
// that is not there says so and makes nothing.
TEST_F(SweepProgram, DoneRunsAreNeverCarriedOutAgainUnasked) {
  scratch.write("plan.toml", mixed_plan("done"));
  const e2e::ProgramResult missing = sweep({"plan.toml", "--status"});
  EXPECT_EQ(missing.exit_status, 1);
  EXPECT_EQ(missing.standard_error, "done: no such folder: none of the plan's 12 runs is done\n");
  EXPECT_FALSE(fs::exists(scratch.path() / "done"));
  ASSERT_EQ(sweep({"plan.toml"}).exit_status, 0);
  const auto whole = results_of(scratch.path() / "done");
  fs::remove(scratch.path() / "done/records/ta011_F3_P150_R2.csv");
  struct Case {
    std::vector<std::string> arguments;
    std::string refusal;
  };
  const Case cases[] = {
      {{"plan.toml"},
       "done: 11 of the 12 runs asked for are done already: add --resume to carry out only the "
       "other 1 (remove the folder to carry out all 12 again)\n"},
      {{"plan.toml", "--runs", "1"},
       "done: the run asked for is done already: --resume finds nothing to do (remove the "
       "folder to carry them out again)\n"},
      {{"plan.toml", "--runs", "1-2"},
       "done: all 2 runs asked for are done already: --resume finds nothing to do (remove the "
       "folder to carry them out again)\n"},
  };
  for (const Case& c : cases) {
    const e2e::ProgramResult refused = sweep(c.arguments);
    EXPECT_EQ(refused.exit_status, 2) << c.arguments.back();
    EXPECT_EQ(refused.standard_error, c.refusal);
    EXPECT_EQ(refused.standard_output, "");
  }
  const e2e::ProgramResult resumed = sweep({"plan.toml", "--resume"});
  EXPECT_EQ(resumed.exit_status, 0) << resumed.standard_error;
  EXPECT_EQ(count_of(resumed.standard_output, "maximal generation used"), 1u);
  EXPECT_EQ(results_of(scratch.path() / "done"), whole);
  const e2e::ProgramResult nothing = sweep({"plan.toml", "--resume", "--runs", "3-5"});
  EXPECT_EQ(nothing.standard_output, "nothing to do: 3 of 3 runs done\n");
}

// A listing read in part (| head) ends silently: its reader had what it wanted.
TEST_F(SweepProgram, AListingReadInPartEndsSilently) {
  // 12000 runs: far more lines than a pipe holds.
  scratch.write("many.toml",
                "[experiment]\nresults = \"many\"\nreplications = 100\n[[instance]]\n"
                "taillard = \"ta001-ta120\"\n");
  const e2e::ProgramResult result = e2e::run_program(
      "/bin/sh", scratch.path(),
      {"-c", "{ " + sweep_program.string() +
                 " many.toml --list 2>said.txt; echo $? >status.txt; } | head -n 1"});
  EXPECT_EQ(result.standard_output, "1\tta001\t3\t150\t1\tmany/ta001_F3_P150_R1.dat\n");
  EXPECT_EQ(read_text_file(scratch.path() / "said.txt"), "");
  EXPECT_EQ(read_text_file(scratch.path() / "status.txt"), "0\n");
}

// An interrupt (Ctrl-C: SIGINT to the sweep and its workers) ends the sweep with one line: the
// runs done and the command that carries out the rest, which then finishes the plan.
TEST_F(SweepProgram, AnInterruptedSweepSaysInOneLineHowToResume) {
  scratch.write("interrupted.toml", mixed_plan("interrupted", "[2, 3]", 400000));
  // The sweep leads a process group of its own, as a terminal's foreground job does.
  const pid_t sweep_process = e2e::start_program(
      "/bin/sh", scratch.path(),
      {"-c", "exec setsid " + sweep_program.string() + " interrupted.toml -j 2 2> said.txt"});
  // Until two runs' records are there under their names (not only as temporary files): the
  // sweep has then taken in the end of the first, whose worker wrote its record before it said so.
  const fs::path records = scratch.path() / "interrupted/records";
  const auto recorded = [&] {
    std::error_code error;
    int count = 0;
    for (fs::directory_iterator entry(records, error), end; !error && entry != end;
         entry.increment(error)) {
      count += entry->path().extension() == ".csv";
    }
    return count >= 2;
  };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline && !recorded()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ::kill(-sweep_process, SIGINT);
  ASSERT_EQ(e2e::wait_for_program(sweep_process), 130);
  const std::string said = read_text_file(scratch.path() / "said.txt");
  ASSERT_EQ(count_of(said, "\n"), 1u) << said;
  const std::size_t of = said.find(" of the 12 runs done; ");
  ASSERT_NE(of, std::string::npos) << said;
  const int done = std::stoi(said.substr(said.find(": interrupted: ") + 15));
  EXPECT_GE(done, 1) << said;
  EXPECT_EQ(said.substr(0, said.find(": interrupted: ")), "karvo_sweep");
  EXPECT_EQ(said.substr(of),
            " of the 12 runs done; `karvo_sweep interrupted.toml --resume` "
            "carries out the other " +
                std::to_string(12 - done) + "\n");
  ASSERT_EQ(sweep({"interrupted.toml", "--resume"}).exit_status, 0);
  const e2e::ProgramResult status = sweep({"interrupted.toml", "--status"});
  EXPECT_EQ(status.standard_output, "interrupted: 12 runs, 12 done, 0 missing, 0 failed\n");
}

// The sweep removes only its own leftovers, and a results folder is a folder of its own: a new
// one or one a sweep made, never one that holds other files (a source tree), nor the root or the
// home folder; the default name is none of the project's folders.
TEST_F(SweepProgram, TheSweepTouchesOnlyNamesOfItsOwn) {
  scratch.write("plan.toml", mixed_plan("results"));
  const fs::path results = scratch.path() / "results";
  ASSERT_EQ(sweep({"plan.toml"}).exit_status, 0);
  write_text_file(results / "thesis.tex.tmp.ab12cd", "a user's file\n");
  write_text_file(results / "records/notes.karvo-12.txt", "another\n");
  write_text_file(results / "ta001_F2_P150_R1.dat.karvo-99999.Ab12Cd", "a killed sweep's\n");
  ASSERT_EQ(sweep({"plan.toml", "--resume"}).exit_status, 0);
  EXPECT_EQ(read_text_file(results / "thesis.tex.tmp.ab12cd"), "a user's file\n");
  EXPECT_EQ(read_text_file(results / "records/notes.karvo-12.txt"), "another\n");
  EXPECT_FALSE(fs::exists(results / "ta001_F2_P150_R1.dat.karvo-99999.Ab12Cd"));

  const fs::path sources = scratch.path() / "sources";
  fs::create_directories(sources / "plan");
  write_text_file(sources / "README.md", "# a project\n");
  write_text_file(sources / "CMakeLists.txt", "project(x)\n");
  scratch.write("sources.toml", mixed_plan("sources"));
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{"sources.toml"},
                                                    {"sources.toml", "--status"},
                                                    {"sources.toml", "--slurm"}}) {
    const e2e::ProgramResult refused = sweep(arguments);
    EXPECT_EQ(refused.exit_status, 2) << arguments.back();
    EXPECT_EQ(refused.standard_error,
              "sources: holds 'CMakeLists.txt' and 2 other entries that karvo_sweep did not write: "
              "a results folder must be a new folder or one a sweep made (name another in "
              "[experiment] results)\n")
        << arguments.back();
  }
  // Nothing written, not even the lock.
  EXPECT_EQ(std::distance(fs::directory_iterator(sources), fs::directory_iterator()), 3);
  const fs::path project = experiment_directory.parent_path();
  scratch.write("default.toml", "[[instance]]\ntaillard = \"ta001\"\n");
  const e2e::ProgramResult listed = sweep({"default.toml", "--list"});
  ASSERT_EQ(listed.exit_status, 0) << listed.standard_error;
  const std::string default_folder = listed.standard_output.substr(
      listed.standard_output.rfind('\t') + 1,
      listed.standard_output.find('/') - listed.standard_output.rfind('\t') - 1);
  EXPECT_EQ(default_folder, "karvo_results");
  EXPECT_FALSE(fs::exists(project / default_folder));

  fs::create_directories(scratch.path() / "home");
  for (const std::string& folder : {std::string("/"), (scratch.path() / "home").string()}) {
    scratch.write("bad.toml", mixed_plan(folder));
    e2e::RunOptions options;
    options.arguments = {"bad.toml"};
    options.environment = {"HOME=" + (scratch.path() / "home").string()};
    const e2e::ProgramResult refused =
        e2e::run_program_with(sweep_program, scratch.path(), options);
    EXPECT_EQ(refused.exit_status, 2) << folder;
    EXPECT_NE(refused.standard_error.find("a results folder must be a folder of its own"),
              std::string::npos)
        << refused.standard_error;
  }
  EXPECT_TRUE(fs::is_empty(scratch.path() / "home"));
}

// Under independent seeding a plan that only adds runs is the same study: --resume carries out
// just the new runs, with the bytes a fresh sweep of the larger plan gives them, and the recorded
// plan and runs.csv grow. Under sweep seeding the same is refused.
// The points of a front file, skipping its comment lines.
std::vector<std::pair<long, long>> front_points_of(const fs::path& file) {
  std::vector<std::pair<long, long>> points;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    long a = 0;
    long b = 0;
    if (std::sscanf(line.c_str(), "%ld %ld", &a, &b) == 2) points.push_back({a, b});
  }
  return points;
}

// The plan of a Pareto local search of 300000 evaluations from the schedules in `start`.
std::string pareto_search_plan(const std::string& results, const std::string& start,
                               const std::string& instances) {
  return "[experiment]\nresults = \"" + results +
         "\"\n[algorithm]\nevaluation_budget = 300000\nkind = \"pareto-local-search\"\n"
         "start_fronts = \"" +
         start + "\"\n" + instances;
}

// The shipped reference fronts are Pareto local optima of the insertion moves, since their last
// step ran the Pareto local search to its end: started from them, the search gives them back as
// they are. Started from the front of a short iterated greedy, it keeps or improves every point,
// and improves some.
TEST_F(SweepProgram, TheParetoLocalSearchKeepsTheReferenceFrontsAndImprovesAShortRunsFront) {
  const fs::path references = experiment_directory / "reference-fronts";
  scratch.write("pls.toml",
                pareto_search_plan("pls", references.string(),
                                   "[[instance]]\ntaillard = \"ta001\"\n[[instance]]\ntaillard = "
                                   "\"ta041\"\n"));
  const e2e::ProgramResult result = sweep({"pls.toml", "-j", "2"});
  ASSERT_EQ(result.exit_status, 0) << result.standard_error;
  for (const std::string instance : {"ta001", "ta041"}) {
    std::vector<std::pair<long, long>> searched =
        front_points_of(scratch.path() / "pls" / (instance + "_PLS_R1.dat"));
    std::sort(searched.begin(), searched.end());
    EXPECT_EQ(searched, front_points_of(references / (instance + ".dat"))) << instance;
  }

  const std::string ta041 = "[[instance]]\ntaillard = \"ta041\"\n";
  scratch.write("short.toml",
                "[experiment]\nresults = \"short\"\n[algorithm]\n"
                "evaluation_budget = 5000\nkind = \"iterated-greedy\"\n" +
                    ta041);
  ASSERT_EQ(sweep({"short.toml"}).exit_status, 0);
  scratch.write("improve.toml", pareto_search_plan("improved", "short", ta041));
  const e2e::ProgramResult improved_run = sweep({"improve.toml"});
  ASSERT_EQ(improved_run.exit_status, 0) << improved_run.standard_error;
  const std::vector<std::pair<long, long>> start =
      front_points_of(scratch.path() / "short" / "ta041_IG-makespan_R1.dat");
  const std::vector<std::pair<long, long>> searched =
      front_points_of(scratch.path() / "improved" / "ta041_PLS_R1.dat");
  ASSERT_FALSE(start.empty());
  int improved = 0;
  for (const auto& [makespan, tardiness] : start) {
    const bool covered = std::any_of(searched.begin(), searched.end(), [&](const auto& p) {
      return p.first <= makespan && p.second <= tardiness;
    });
    EXPECT_TRUE(covered) << makespan << " " << tardiness;
    improved += std::find(searched.begin(), searched.end(), std::pair{makespan, tardiness}) ==
                searched.end();
  }
  EXPECT_GT(improved, 0) << "no point of the short run's front improved";
}

TEST_F(SweepProgram, AStudyGrowsUnderIndependentSeedingOnly) {
  const auto plan = [](const std::string& results, const std::string& seeding, int replications,
                       const std::string& extra_instance) {
    return "[experiment]\nresults = \"" + results + "\"\nseeding = \"" + seeding +
           "\"\nfun_types = [2, 3]\nreplications = " + std::to_string(replications) +
           "\n[algorithm]\nevaluation_budget = 3000\n[[instance]]\ntaillard = \"ta001\"\n" +
           extra_instance;
  };
  const std::string more = "[[instance]]\ntaillard = \"ta011\"\n";
  scratch.write("small.toml", plan("grown", "independent", 2, ""));
  ASSERT_EQ(sweep({"small.toml", "-j", "4"}).exit_status, 0);
  const auto before = results_of(scratch.path() / "grown");
  scratch.write("large.toml", plan("grown", "independent", 3, more));
  const e2e::ProgramResult grown = sweep({"large.toml", "--resume", "-j", "4"});
  ASSERT_EQ(grown.exit_status, 0) << grown.standard_error;
  // 4 runs were there; 12 - 4 = 8 new ones.
  EXPECT_EQ(count_of(grown.standard_output, ", replication "), 8u) << grown.standard_output;
  scratch.write("fresh.toml", plan("fresh", "independent", 3, more));
  ASSERT_EQ(sweep({"fresh.toml", "-j", "4"}).exit_status, 0);
  expect_grown_as_fresh(before, scratch.path() / "grown", scratch.path() / "fresh");
  // The smaller plan is a part of the folder's, not its plan.
  const e2e::ProgramResult part = sweep({"small.toml", "--status"});
  EXPECT_EQ(part.exit_status, 2);
  EXPECT_NE(part.standard_error.find("holds a larger plan, of which this one is a part"),
            std::string::npos)
      << part.standard_error;
  EXPECT_EQ(sweep({"grown/plan.toml", "--status"}).exit_status, 0);

  scratch.write("sweep_small.toml", plan("swept", "sweep", 2, ""));
  ASSERT_EQ(sweep({"sweep_small.toml"}).exit_status, 0);
  scratch.write("sweep_large.toml", plan("swept", "sweep", 3, ""));
  const e2e::ProgramResult refused = sweep({"sweep_large.toml", "--resume"});
  EXPECT_EQ(refused.exit_status, 2);
  EXPECT_NE(refused.standard_error.find("under seeding = \"sweep\" every run starts where"),
            std::string::npos)
      << refused.standard_error;
}

// Named configurations are keyed by their names: a plan that adds one, in front of the others,
// carries out only its runs, and the others keep their files byte for byte, as a fresh sweep of
// the larger plan writes them; a configuration changed is another plan's.
TEST_F(SweepProgram, AConfigurationAddedCarriesOutOnlyItsOwnRuns) {
  const auto plan = [](const std::string& results, const std::string& configurations) {
    return "[experiment]\nresults = \"" + results +
           "\"\nfun_types = [3]\npopulation_sizes = [20]\nreplications = 2\n[algorithm]\n"
           "evaluation_budget = 3000\n" +
           configurations +
           "[[instance]]\ntaillard = \"ta001\"\n[[instance]]\ntaillard = \"ta011\"\n";
  };
  const std::string memetic =
      "[[configuration]]\nname = \"memetic\"\ninitialization = \"neh\"\nlocal_search = "
      "\"insertion\"\n";
  const std::string greedy = "[[configuration]]\nname = \"IG\"\nkind = \"iterated-greedy\"\n";
  scratch.write("one.toml", plan("named", memetic));
  ASSERT_EQ(sweep({"one.toml", "-j", "3"}).exit_status, 0);
  const auto before = results_of(scratch.path() / "named");
  EXPECT_TRUE(before.contains("ta011_memetic_R2.dat"));
  scratch.write("two.toml", plan("named", greedy + memetic));
  const e2e::ProgramResult grown = sweep({"two.toml", "--resume", "-j", "3"});
  ASSERT_EQ(grown.exit_status, 0) << grown.standard_error;
  EXPECT_EQ(count_of(grown.standard_output, ", IG, replication "), 4u) << grown.standard_output;
  EXPECT_EQ(count_of(grown.standard_output, ", memetic, "), 0u) << grown.standard_output;
  scratch.write("fresh.toml", plan("fresh", greedy + memetic));
  ASSERT_EQ(sweep({"fresh.toml", "-j", "3"}).exit_status, 0);
  expect_grown_as_fresh(before, scratch.path() / "named", scratch.path() / "fresh");
  EXPECT_NE(read_text_file(scratch.path() / "named/runs.csv").find(",IG,"), std::string::npos);
  scratch.write("changed.toml", plan("named", greedy + "[[configuration]]\nname = \"memetic\"\n"
                                                       "initialization = \"neh\"\n"));
  const e2e::ProgramResult changed = sweep({"changed.toml", "--resume"});
  EXPECT_EQ(changed.exit_status, 2);
  EXPECT_NE(changed.standard_error.find("configuration 'memetic': algorithm.local_search: "
                                        "\"insertion\" -> (the plan's)"),
            std::string::npos)
      << changed.standard_error;
}

// Any [algorithm] key given a list is swept as a grid, in the order the plan keys are declared,
// the runs named by their values; --set gives a plan value from the command line, and is recorded
// like one of the file.
TEST_F(SweepProgram, AlgorithmKeysSweptAsAGridFromTheFileOrTheCommandLine) {
  const std::string base =
      "[experiment]\nresults = \"RESULTS\"\nreplications = 2\n[algorithm]\n"
      "evaluation_budget = 2000\nSWEPT[[instance]]\ntaillard = \"ta001\"\n";
  const auto plan = [&](const std::string& results, const std::string& swept) {
    std::string text = base;
    text.replace(text.find("RESULTS"), 7, results);
    text.replace(text.find("SWEPT"), 5, swept);
    return text;
  };
  scratch.write("grid.toml",
                plan("grid", "crossover = [0.8, \"every\"]\nneighbourhood_size = [10, 5]\n"));
  const e2e::ProgramResult list = sweep({"grid.toml", "--list"});
  ASSERT_EQ(list.exit_status, 0) << list.standard_error;
  EXPECT_EQ(count_of(list.standard_output, "\n"), 8u);
  EXPECT_NE(
      list.standard_output.find("8\tta001\t3\t150\t2\t"
                                "grid/ta001_F3_P150_neighbourhood_size-5_crossover-every_R2.dat"),
      std::string::npos)
      << list.standard_output;
  ASSERT_EQ(sweep({"grid.toml", "-j", "4"}).exit_status, 0);
  EXPECT_NE(read_text_file(scratch.path() / "grid/runs.csv")
                .find(",F3_P150 neighbourhood_size=5 crossover=every,"),
            std::string::npos);
  scratch.write("plain.toml", plan("set", ""));
  const e2e::ProgramResult set =
      sweep({"plain.toml", "--set", "algorithm.neighbourhood_size=[10, 5]", "--set",
             "algorithm.crossover=[0.8, \"every\"]", "-j", "4"});
  ASSERT_EQ(set.exit_status, 0) << set.standard_error;
  EXPECT_EQ(results_of(scratch.path() / "set"), results_of(scratch.path() / "grid"));
  EXPECT_EQ(sweep({"set/plan.toml", "--status"}).exit_status, 0);
  for (const std::vector<std::string>& bad :
       {std::vector<std::string>{"plain.toml", "--set", "algorithm.colour=3"},
        {"plain.toml", "--set", "algorithm.crossover=2"},
        {"plain.toml", "--set", "crossover"},
        {"plain.toml", "--set", "algorithm.crossover=[0.8, 0.8]"}}) {
    const e2e::ProgramResult refused = sweep(bad);
    EXPECT_EQ(refused.exit_status, 2) << bad.back();
    EXPECT_EQ(count_of(refused.standard_error, "\n"), 1u) << refused.standard_error;
    EXPECT_EQ(refused.standard_error.rfind("plain.toml: --set '", 0), 0u) << refused.standard_error;
  }
  // A grid of a key some combinations do not read is carried out, said once before the runs, and
  // labelled by the values each combination reads.
  scratch.write("unread.toml", plan("unread",
                                    "local_search = [\"none\", \"insertion\"]\n"
                                    "local_search_probability = [0.1, 0.2]\n"));
  const e2e::ProgramResult unread = sweep({"unread.toml", "-j", "4"});
  EXPECT_EQ(unread.exit_status, 0);
  EXPECT_EQ(unread.standard_error,
            "unread.toml:7:28: 'algorithm.local_search_probability' is swept, but it is read only "
            "with algorithm.kind = \"decomposition\" and algorithm.local_search = \"insertion\", "
            "which the configuration local_search=none does not have: its runs are carried out 2 "
            "times, under other seeds, and labelled alike, as more replications of one "
            "configuration\n");
  const std::string rows = read_text_file(scratch.path() / "unread/runs.csv");
  EXPECT_EQ(count_of(rows, ",F3_P150 local_search=none,"), 4u) << rows;
  EXPECT_EQ(count_of(rows, ",F3_P150 local_search=insertion local_search_probability=0.2,"), 2u);
}

// The memetic options and the iterated greedy give the same bytes with one worker or several and
// run by run, and spend exactly their budget; an iterated greedy's runs come once per instance and
// replication, whatever the types and population sizes.
TEST_F(SweepProgram, TheMemeticOptionsAndTheIteratedGreedyGiveTheSameBytesHoweverRun) {
  const auto plan = [](const std::string& results) {
    return "[experiment]\nresults = \"" + results +
           "\"\nfun_types = [2, 3]\nreplications = 2\n[algorithm]\nevaluation_budget = 5000\n"
           "kind = [\"decomposition\", \"iterated-greedy\"]\ninitialization = \"neh\"\n"
           "local_search = \"insertion\"\nlocal_search_probability = 0.05\ndestruction = 3\n"
           "[[instance]]\ntaillard = \"ta001\"\n[[instance]]\ntaillard = \"ta021\"\n";
  };
  auto results = carried_out_three_ways(plan, 12);
  // 2 instances x (2 types x 2 replications of the decomposition + 2 of the iterated greedy).
  const std::string runs = results["runs.csv"];
  EXPECT_EQ(count_of(runs, "\n"), 1u + 12u) << runs;
  EXPECT_EQ(count_of(runs, ",IG-makespan kind=iterated-greedy,"), 4u) << runs;
  EXPECT_EQ(count_of(runs, ",5000,"), 12u) << runs;  // every run spent its budget exactly
  EXPECT_TRUE(results.contains("ta021_IG-makespan_kind-iterated-greedy_R2.dat"));
}

// The multi-objective kinds too, each a named configuration: a run's result never depends on the
// process that carries it out (once the restarted Pareto greedy told a change of its working set
// by the address of its head, and a worker's heap could give a new head the old one's address).
TEST_F(SweepProgram, TheMultiObjectiveKindsGiveTheSameBytesHoweverRun) {
  const auto plan = [](const std::string& results) {
    return "[experiment]\nresults = \"" + results +
           "\"\nreplications = 6\n[algorithm]\nevaluation_budget = 1000000\n"
           "[[configuration]]\nname = \"EIG\"\nkind = \"epsilon-greedy\"\n"
           "[[configuration]]\nname = \"RIPG\"\nkind = \"restarted-pareto-greedy\"\n"
           "[[configuration]]\nname = \"TPLS-PLS\"\nkind = \"two-phase-pareto-search\"\n"
           "[[instance]]\ntaillard = \"ta001\"\n[[instance]]\ntaillard = \"ta031\"\n";
  };
  auto results = carried_out_three_ways(plan, 36);
  EXPECT_TRUE(results.contains("ta031_RIPG_R6.dat"));
}

// Out of memory is the documented line and exit status 1, never a signal, wherever the memory
// runs out. (Memory as the sanitizers' runtime reserves it cannot be limited so.)
TEST_F(SweepProgram, OutOfMemoryIsOneLineAndExitStatusOne) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizers' runtime needs more address space than the limit leaves";
#endif
  scratch.write("plan.toml",
                "[experiment]\nresults = \"r\"\npopulation_sizes = [1000]\nreplications = 2\n"
                "[algorithm]\nevaluation_budget = 20000\n[[instance]]\ntaillard = \"ta111\"\n");
  int out_of_memory = 0;
  for (const unsigned long megabytes : {10ul, 12ul, 14ul, 16ul}) {
    fs::remove_all(scratch.path() / "r");
    e2e::RunOptions options;
    options.arguments = {"plan.toml", "-j", "1"};
    options.address_space_limit = megabytes << 20;
    const e2e::ProgramResult result = e2e::run_program_with(sweep_program, scratch.path(), options);
    EXPECT_LT(result.exit_status, 2) << megabytes << " MB: " << result.standard_error;
    if (result.exit_status == 1) {
      EXPECT_EQ(result.standard_error, "out of memory: the experiment stopped\n") << megabytes;
      ++out_of_memory;
    }
  }
  EXPECT_GT(out_of_memory, 0) << "no limit made the sweep run out of memory";
}

// Waits until the process `pid` has stopped (state T in /proc).
void wait_until_stopped(pid_t pid) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const std::size_t close = text.rfind(')');
    if (close != std::string::npos && close + 2 < text.size() && text[close + 2] == 'T') return;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ADD_FAILURE() << "process " << pid << " did not stop";
}

// A sweep held still at a rename of its own, by a preloaded library, while another program runs:
// the races of two sweeps on a new folder and of --status at the end of a sweep, made certain.
class HeldSweep {
 public:
  HeldSweep(const fs::path& directory, const std::string& plan, const std::string& rename_of) {
    e2e::RunOptions options;
    options.arguments = {plan, "-j", "1"};
    options.environment = {"LD_PRELOAD=" + std::string(KARVO_STOP_AT_RENAME_LIBRARY),
                           "KARVO_STOP_AT_RENAME=" + rename_of, "KARVO_STOP_WITH=SIGSTOP"};
    program_.emplace(sweep_program, directory, options);
    wait_until_stopped(program_->pid());
  }
  e2e::ProgramResult let_go() {
    ::kill(program_->pid(), SIGCONT);
    return program_->finish();
  }

 private:
  std::optional<e2e::RunningProgram> program_;
};

// The lock comes before any file: a second plan started on a new folder while the first writes
// its plan.toml is refused, and the folder records the first plan, whose results it holds.
TEST_F(SweepProgram, TwoPlansStartedTogetherOnANewFolderLeaveOneAndItsOwnPlan) {
  scratch.write("a.toml", mixed_plan("shared", "[2]", 2000));
  scratch.write("b.toml", mixed_plan("shared", "[3]", 2000));
  HeldSweep first(scratch.path(), "a.toml", "shared/plan.toml");
  const e2e::ProgramResult second = sweep({"b.toml"});
  EXPECT_EQ(second.exit_status, 2);
  EXPECT_EQ(second.standard_error,
            "shared/.lock: another karvo_sweep is working on this results folder\n");
  EXPECT_EQ(first.let_go().exit_status, 0);
  EXPECT_NE(read_text_file(scratch.path() / "shared/plan.toml").find("fun_types = [2]\n"),
            std::string::npos);
  EXPECT_EQ(sweep({"b.toml", "--status"}).exit_status, 2);
  EXPECT_EQ(sweep({"a.toml", "--status"}).exit_status, 0);
}

// --status shares the lock: at the very end of a sweep, when runs.csv is being replaced, it waits
// for the sweep, says so, and then reports every run done, runs.csv whole.
TEST_F(SweepProgram, StatusAtTheEndOfASweepWaitsForIt) {
  scratch.write("plan.toml", mixed_plan("results", "[2]", 2000));
  HeldSweep ending(scratch.path(), "plan.toml", "results/runs.csv");
  e2e::RunOptions options;
  options.arguments = {"plan.toml", "--status"};
  e2e::RunningProgram status(sweep_program, scratch.path(), options);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(ending.let_go().exit_status, 0);
  const e2e::ProgramResult said = status.finish();
  EXPECT_EQ(said.exit_status, 0) << said.standard_error;
  EXPECT_EQ(said.standard_output, "results: 6 runs, 6 done, 0 missing, 0 failed\n");
  EXPECT_NE(said.standard_error.find("another karvo_sweep is working on this results folder; "
                                     "waiting at most 30 s"),
            std::string::npos)
      << said.standard_error;
  EXPECT_EQ(count_of(read_text_file(scratch.path() / "results/runs.csv"), "\n"), 7u);
}

// --status --quick checks each run's files by name and size only, says so, writes nothing, and
// does not wait for a sweep at work.
TEST_F(SweepProgram, TheQuickStatusChecksNamesAndSizesAndWritesNothing) {
  scratch.write("plan.toml", mixed_plan("results"));
  ASSERT_EQ(sweep({"plan.toml", "-j", "4"}).exit_status, 0);
  const fs::path results = scratch.path() / "results";
  fs::remove(results / "runs.csv");
  // Run 8 cut short; run 1 changed in one digit, its size kept.
  const std::string cut = read_text_file(results / "ta011_F3_P150_R2.dat");
  write_text_file(results / "ta011_F3_P150_R2.dat", cut.substr(0, cut.size() / 2));
  std::string changed = read_text_file(results / "ta001_F2_P150_R1.dat");
  changed[0] = changed[0] == '9' ? '8' : static_cast<char>(changed[0] + 1);
  write_text_file(results / "ta001_F2_P150_R1.dat", changed);

  const std::string quick_line =
      "quick: each run's files checked by name and size only, not by checksum; runs.csv left "
      "as it was\n";
  const e2e::ProgramResult quick = sweep({"plan.toml", "--status", "--quick"});
  EXPECT_EQ(quick.exit_status, 1);
  EXPECT_EQ(quick.standard_output,
            "results: 12 runs, 11 done, 1 missing, 0 failed\nmissing: 8\n" + quick_line);
  EXPECT_EQ(quick.standard_error,
            "results/ta011_F3_P150_R2.dat: " + std::to_string(cut.size() / 2) +
                " bytes, the run's record says " + std::to_string(cut.size()) +
                "; it is not the file the run wrote; run 8 counts as missing\n");
  EXPECT_FALSE(fs::exists(results / "runs.csv"));

  const e2e::ProgramResult full = sweep({"plan.toml", "--status"});
  EXPECT_EQ(full.exit_status, 1);
  EXPECT_EQ(full.standard_output, "results: 12 runs, 10 done, 2 missing, 0 failed\nmissing: 1,8\n");
  EXPECT_EQ(count_of(read_text_file(results / "runs.csv"), "\n"), 11u);

  // A sweep at work holds the folder: the quick form does not wait for it.
  scratch.write("held.toml", mixed_plan("held", "[2]", 2000));
  HeldSweep held(scratch.path(), "held.toml", "held/runs.csv");
  const e2e::ProgramResult glance = sweep({"held.toml", "--status", "--quick"});
  EXPECT_EQ(glance.exit_status, 0) << glance.standard_error;
  EXPECT_EQ(glance.standard_output, "held: 6 runs, 6 done, 0 missing, 0 failed\n" + quick_line);
  EXPECT_EQ(glance.standard_error, "");
  EXPECT_EQ(held.let_go().exit_status, 0);
}

// --runs K reads and writes the files of run K alone (and runs.csv): the other runs' files may be
// missing, unreadable or of another kind, and nothing is said of them.
TEST_F(SweepProgram, SomeRunsLookAtTheFilesOfTheirOwnRunsOnly) {
  scratch.write("plan.toml", mixed_plan("results"));
  ASSERT_EQ(sweep({"plan.toml", "-j", "4"}).exit_status, 0);
  const fs::path results = scratch.path() / "results";
  const auto whole = results_of(results);
  const std::string own = "ta011_F2_P150_R1";  // run 5
  for (const auto& [name, bytes] : whole) {
    const bool of_a_run =
        name.ends_with(".dat") || name.ends_with(".schedules") || name.starts_with("records/");
    if (!of_a_run || name.find(own) != std::string::npos) continue;
    const fs::path file = results / name;
    fs::remove(file);
    if (name.starts_with("records/")) {
      ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0) << name;  // a reader that waited would hang
    } else if (name.starts_with("snapshots/")) {
      fs::create_directory(file);
    }
  }
  fs::remove(results / (own + ".dat"));
  for (const std::string options : {"--runs 5", "--runs 5 --resume", "--runs 5 --cluster-task"}) {
    std::vector<std::string> call{"plan.toml"};
    std::istringstream words(options);
    for (std::string word; words >> word;) call.push_back(word);
    const e2e::ProgramResult one = sweep(call);
    EXPECT_EQ(one.exit_status, 0) << options;
    EXPECT_EQ(one.standard_error, "") << options;
    for (const std::string& file :
         {own + ".dat", own + ".schedules", "snapshots/" + own + ".dat"}) {
      EXPECT_EQ(read_text_file(results / file), whole.at(file)) << options << ": " << file;
    }
  }
  // runs.csv keeps the other rows as they were; --status reads every record and finds the rest
  // damaged.
  EXPECT_EQ(count_of(read_text_file(results / "runs.csv"), "\n"), 13u);
  const e2e::ProgramResult status = sweep({"plan.toml", "--status"});
  EXPECT_EQ(status.exit_status, 1);
  EXPECT_NE(status.standard_output.find("12 runs, 1 done, 11 missing"), std::string::npos)
      << status.standard_output;
}

// A sweep of some runs makes their rows of runs.csv anew and keeps the others; the table is then
// the one --status assembles from every record, also when the plan has grown and numbers its
// runs anew.
TEST_F(SweepProgram, SomeRunsUpdateTheirRowsOfTheTable) {
  const std::string two = mixed_plan("results");
  std::string three = two;
  three.replace(three.find("replications = 2"), 16, "replications = 3");
  scratch.write("two.toml", two);
  scratch.write("three.toml", three);
  const fs::path table = scratch.path() / "results/runs.csv";
  const auto assembled = [&](const std::string& plan) {
    const std::string made = read_text_file(table);
    sweep({plan, "--status"});
    return made == read_text_file(table);
  };
  const auto run_column = [&] {
    std::istringstream lines(read_text_file(table));
    std::string numbers;
    for (std::string line; std::getline(lines, line);) {
      if (!line.starts_with("run,")) numbers += line.substr(0, line.find(',')) + " ";
    }
    return numbers;
  };
  ASSERT_EQ(sweep({"two.toml", "--runs", "1-6", "-j", "2"}).exit_status, 0);
  EXPECT_EQ(run_column(), "1 2 3 4 5 6 ");
  EXPECT_TRUE(assembled("two.toml"));
  ASSERT_EQ(sweep({"two.toml", "--runs", "12,3", "--resume"}).exit_status, 0);
  EXPECT_EQ(run_column(), "1 2 3 4 5 6 12 ");
  EXPECT_TRUE(assembled("two.toml"));
  // With three replications, the runs 1-6 and 12 of two are 1, 2, 4, 5, 7, 8 and 17.
  ASSERT_EQ(sweep({"three.toml", "--runs", "18"}).exit_status, 0);
  EXPECT_EQ(run_column(), "1 2 4 5 7 8 17 18 ");
  EXPECT_TRUE(assembled("three.toml"));
}

TEST_F(SweepProgram, AFolderOfAnotherPlanOrInUseIsRefused) {
  scratch.write("plan.toml", mixed_plan("results"));
  ASSERT_EQ(sweep({"plan.toml", "--runs", "1"}).exit_status, 0);
  scratch.write("changed.toml", mixed_plan("results", "[1, 3]"));
  const e2e::ProgramResult changed = sweep({"changed.toml", "--resume"});
  EXPECT_EQ(changed.exit_status, 2);
  EXPECT_EQ(changed.standard_error,
            "results/plan.toml: the results folder holds the results of another plan "
            "(experiment.fun_types: [2, 3] -> [1, 3]); use another results folder, or remove "
            "this one\n");
  // --status compares the plan too: a changed seed is another plan's runs.
  scratch.write("reseeded.toml", "[experiment]\nseed = 9\n" + mixed_plan("results").substr(13));
  const e2e::ProgramResult reseeded = sweep({"reseeded.toml", "--status"});
  EXPECT_EQ(reseeded.exit_status, 2);
  EXPECT_NE(reseeded.standard_error.find("experiment.seed: 1 -> 9"), std::string::npos)
      << reseeded.standard_error;

  // Another sweep holds the folder: the lock refuses a second one without waiting.
  const int lock = ::open((scratch.path() / "results/.lock").c_str(), O_RDWR);
  ASSERT_GE(lock, 0);
  ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
  const e2e::ProgramResult locked = sweep({"plan.toml", "--resume"});
  ::close(lock);
  EXPECT_EQ(locked.exit_status, 2);
  EXPECT_EQ(locked.standard_error,
            "results/.lock: another karvo_sweep is working on this results folder\n");
  EXPECT_EQ(sweep({"plan.toml", "--resume"}).exit_status, 0);
}

// A trace that cannot be written is the sweep's problem, one line, and not that of a run: every
// front and record is written and the runs count as done, with one worker or several.
TEST_F(SweepProgram, LostStandardOutputIsReportedOnceAndEveryRunStillFinishes) {
  for (const char* workers : {"1", "4"}) {
    for (const e2e::Output output : {e2e::Output::full_device, e2e::Output::pipe_without_reader}) {
      const std::string name =
          std::string("lost") + workers + (output == e2e::Output::full_device ? "full" : "pipe");
      scratch.write(name + ".toml", mixed_plan(name));
      e2e::RunOptions options;
      options.arguments = {name + ".toml", "-j", workers};
      options.output = output;
      const e2e::ProgramResult result =
          e2e::run_program_with(sweep_program, scratch.path(), options);
      EXPECT_EQ(result.exit_status, 1) << name;
      EXPECT_EQ(
          result.standard_error,
          std::string("standard output: cannot write: ") +
              (output == e2e::Output::full_device ? "No space left on device\n" : "Broken pipe\n"))
          << name;
      const e2e::ProgramResult status = sweep({name + ".toml", "--status"});
      EXPECT_EQ(status.exit_status, 0) << name << ": " << status.standard_output;
      EXPECT_EQ(results_of(scratch.path() / name).size(), 3u + 12u * 4u) << name;
    }
  }
}

// The study report keeps its pictures whole too: a gnuplot that hangs is stopped at the time
// limit and one that fails is summarised in one line, the earlier pictures kept either way.
TEST_F(SweepProgram, AStudyReportStopsAHangingGnuplotAndKeepsTheEarlierPictures) {
  if (::access("/usr/bin/gnuplot", X_OK) != 0) GTEST_SKIP() << "gnuplot is not installed";
  scratch.write("plan.toml",
                "[experiment]\nresults = \"study\"\nfun_types = [2, 3]\nreplications = 2\n"
                "[algorithm]\nevaluation_budget = 2000\n[[instance]]\ntaillard = \"ta001\"\n");
  ASSERT_EQ(sweep({"plan.toml"}).exit_status, 0);
  const fs::path report_program = KARVO_REPORT_PROGRAM;
  ASSERT_EQ(e2e::run_program(report_program, scratch.path(), {"study"}).exit_status, 0);
  const fs::path picture = scratch.path() / "study/reports/eaf_ta001.png";
  const std::string drawn = read_text_file(picture);
  struct Case {
    std::string gnuplot_init;
    std::string problem;
  };
  const Case cases[] = {
      {"pause 60\n",
       "study/reports/plots_ta001.gp: gnuplot stopped after 1 s without finishing; "
       "the earlier pictures are kept\n"},
      {"print \"giving up\"\nprint \"for good\"\nexit status 3\n",
       "study/reports/plots_ta001.gp: gnuplot failed: giving up (and 1 more lines); the earlier "
       "pictures are kept\n"},
  };
  for (const Case& c : cases) {
    scratch.write("home/.gnuplot", c.gnuplot_init);
    e2e::RunOptions options;
    options.arguments = {"study", "--plot-time-limit", "1"};
    options.environment = {"HOME=" + (scratch.path() / "home").string()};
    const e2e::ProgramResult result =
        e2e::run_program_with(report_program, scratch.path(), options);
    EXPECT_EQ(result.exit_status, 1) << c.gnuplot_init;
    EXPECT_EQ(result.standard_error, c.problem);
    EXPECT_EQ(read_text_file(picture), drawn);
    for (const auto& entry : fs::directory_iterator(scratch.path() / "study/reports")) {
      const std::string name = entry.path().filename().string();
      EXPECT_EQ(name.find(".part"), std::string::npos) << name;
      EXPECT_EQ(name.find(".messages"), std::string::npos) << name;
    }
  }
}

// Every problem of a plan is one line at its place: values outside their keys' ranges, keys
// that none of the plan's runs reads (saying what reads them).
TEST_F(SweepProgram, ABadPlanIsRefusedWholeAndNothingIsWritten) {
  struct Case {
    const char* plan;
    const char* errors;
  };
  const Case cases[] = {
      {"[experiment]\nresults = \"r\"\nfun_types = [0]\n[[instance]]\ntaillard = \"ta200\"\n",
       "bad.toml:3:14: 'experiment.fun_types' values must be integers 1 to 3\n"
       "bad.toml:5:12: 'instance.taillard' must be a built-in instance ta001 to ta120, or a "
       "range such as \"ta021-ta030\"\n"},
      {"[experiment]\nresults = \"r\"\n[algorithm]\nlocal_search = \"none\"\n"
       "local_search_probability = 0.5\ntemperature = 0.9\n[[instance]]\ntaillard = \"ta001\"\n",
       "bad.toml:5:28: 'algorithm.local_search_probability' is read only with algorithm.kind = "
       "\"decomposition\" and algorithm.local_search = \"insertion\", which no run of this plan "
       "has\n"
       "bad.toml:6:15: 'algorithm.temperature' is read only with algorithm.kind = "
       "\"iterated-greedy\" or algorithm.kind = \"epsilon-greedy\" or algorithm.kind = "
       "\"two-phase-pareto-search\", which no run of this plan has\n"},
  };
  for (const Case& c : cases) {
    scratch.write("bad.toml", c.plan);
    const e2e::ProgramResult result = sweep({"bad.toml"});
    EXPECT_EQ(result.exit_status, 2);
    EXPECT_EQ(result.standard_error, c.errors);
    EXPECT_EQ(result.standard_output, "");
    EXPECT_FALSE(fs::exists(scratch.path() / "r"));
  }
  EXPECT_EQ(sweep({"--runs"}).exit_status, 2);
  // The keys of the second plan are read by some configurations of a grid of both kinds.
  const e2e::ProgramResult grid =
      sweep({"bad.toml", "--set", "algorithm.kind=[\"decomposition\", \"iterated-greedy\"]",
             "--set", "algorithm.local_search=insertion", "--list"});
  EXPECT_EQ(grid.exit_status, 0) << grid.standard_error;
}

// Every plan shipped is one karvo_sweep carries out, from the folder it is carried out in.
TEST_F(SweepProgram, EveryShippedPlanIsValid) {
  std::vector<std::pair<fs::path, fs::path>> plans{
      {experiment_directory / "../tuning", experiment_directory / "../tuning/plan.toml"}};
  for (const auto& entry : fs::recursive_directory_iterator(experiment_directory / "plans")) {
    if (entry.is_directory()) continue;  // a folder of the plans of one purpose
    const bool timed = entry.path().filename() == "KARVO_timed.toml";
    plans.emplace_back(timed ? experiment_directory / "timed" : experiment_directory, entry.path());
  }
  // The plans the documents name are among them.
  for (const std::string name :
       {"KARVO.toml", "KARVO_timed.toml", "first_try.toml", "comparison.toml",
        "comparison_timed.toml", "comparison_flowtime.toml", "comparison_flowtime_timed.toml",
        "targets.toml", "taillard_20_machines.toml"}) {
    EXPECT_TRUE(fs::exists(experiment_directory / "plans" / name)) << name;
  }
  for (const auto& [folder, plan] : plans) {
    const e2e::ProgramResult list =
        e2e::run_program(sweep_program, folder, {plan.string(), "--list"});
    EXPECT_EQ(list.exit_status, 0) << plan << ": " << list.standard_error;
  }
}

// scripts/makespan_gaps.sh carries out a plan with its --set options and prints each run's gap
// to the best-known makespan (Taillard's published 2297 for ta021, 2099 for ta022), then per
// instance the best and the mean of them, and leaves nothing behind.
TEST_F(SweepProgram, TheMakespanGapsScriptPrintsEveryRunsGapToTheBestKnownValue) {
  scratch.write("gaps.toml",
                "[experiment]\nresults = \"unused\"\nreplications = 2\n[algorithm]\n"
                "evaluation_budget = 3000\n[[instance]]\ntaillard = \"ta021-ta022\"\n");
  e2e::RunOptions options;
  options.arguments = {"gaps.toml", "--set", "algorithm.initialization=neh"};
  options.environment = {"KARVO_BUILD=" + sweep_program.parent_path().parent_path().string()};
  const e2e::ProgramResult result = e2e::run_program_with(
      experiment_directory / "../scripts/makespan_gaps.sh", scratch.path(), options);
  ASSERT_EQ(result.exit_status, 0) << result.standard_error;
  const std::map<std::string, double> best_known{{"ta021", 2297.0}, {"ta022", 2099.0}};
  std::map<std::string, std::vector<double>> gaps;
  std::vector<std::vector<std::string>> summary;
  bool in_summary = false;
  std::istringstream lines(result.standard_output);
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> fields;
    std::stringstream split(line);
    for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
    if (line.empty() || fields[0] == "instance") {
      in_summary = in_summary || line.empty();
      continue;
    }
    if (in_summary) {
      summary.push_back(fields);
      continue;
    }
    ASSERT_EQ(fields.size(), 10u) << line;
    EXPECT_EQ(fields[1], "F3_P150") << line;
    const double best = std::stod(fields[3]);
    const double gap = 100.0 * (best - best_known.at(fields[0])) / best_known.at(fields[0]);
    EXPECT_NEAR(std::stod(fields[4]), gap, 0.0005) << line;
    EXPECT_EQ(fields[5], "3000") << line;
    gaps[fields[0]].push_back(gap);
  }
  ASSERT_EQ(gaps.size(), 2u) << result.standard_output;
  ASSERT_EQ(summary.size(), 2u) << result.standard_output;
  for (const std::vector<std::string>& row : summary) {
    ASSERT_EQ(row.size(), 5u);
    const std::vector<double>& runs = gaps.at(row[0]);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_NEAR(std::stod(row[3]), std::min(runs[0], runs[1]), 0.0005);
    EXPECT_NEAR(std::stod(row[4]), (runs[0] + runs[1]) / 2.0, 0.0005);
  }
  EXPECT_FALSE(fs::exists(scratch.path() / "unused"));
}

// Modes that exclude each other, and options of another mode, are refused in one line.
TEST_F(SweepProgram, OptionsThatMakeNoSenseTogetherAreRefused) {
  scratch.write("plan.toml", mixed_plan("results"));
  const std::vector<std::string> refused[] = {
      {"plan.toml", "--list", "--status"}, {"plan.toml", "--status", "--slurm"},
      {"plan.toml", "--missing"},          {"plan.toml", "--runs-per-task", "2"},
      {"plan.toml", "--list", "-j", "2"},  {"plan.toml", "--status", "--resume"},
      {"plan.toml", "--runs", ""},         {"plan.toml", "--runs", "13"},
  };
  for (const std::vector<std::string>& arguments : refused) {
    const e2e::ProgramResult result = sweep(arguments);
    EXPECT_EQ(result.exit_status, 2) << arguments.back();
    EXPECT_EQ(std::count(result.standard_error.begin(), result.standard_error.end(), '\n'), 1)
        << result.standard_error;
    EXPECT_EQ(result.standard_output, "") << arguments.back();
  }
  EXPECT_FALSE(fs::exists(scratch.path() / "results"));
}

// --help explains every key of the plan format, each under its table.
TEST_F(SweepProgram, TheHelpExplainsEveryPlanKey) {
  const e2e::ProgramResult help = sweep({"--help"});
  ASSERT_EQ(help.exit_status, 0);
  for (const PlanKey<Plan>& key : plan_keys()) {
    const std::size_t table = help.standard_output.find("\n[" + std::string(key.section) + "]\n");
    ASSERT_NE(table, std::string::npos) << key.section;
    EXPECT_NE(help.standard_output.find("\n  " + std::string(key.name) + " = ", table),
              std::string::npos)
        << key.full_name();
  }
  for (const PlanKey<InstanceEntry>& key : instance_keys()) {
    EXPECT_NE(help.standard_output.find("\n  " + std::string(key.name) + " = "), std::string::npos)
        << key.full_name();
  }
}

}  // namespace

}  // namespace karvo
