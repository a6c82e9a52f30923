// Runs the real tools/merge_fronts on a results folder of the real karvo_sweep and on a folder of
// fronts, and scripts/compare_reference_fronts.py on folders of fronts, as the rebuild of the
// reference fronts does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "problem/sequence_schedule.hpp"
#include "problem/taillard_generator.hpp"
#include "problem/taillard_table.hpp"
#include "results/schedule_file.hpp"
#include "tests/e2e/program_runner.hpp"
#include "tests/support/scratch_directory.hpp"

namespace karvo {
namespace {

namespace fs = std::filesystem;

const fs::path merge_program = KARVO_MERGE_FRONTS_PROGRAM;
const fs::path sweep_program = KARVO_SWEEP_PROGRAM;

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<Schedule> schedules_of(const fs::path& file) {
  std::vector<Schedule> schedules;
  EXPECT_EQ(parse_schedules(read_text_file(file), schedules), "") << file;
  return schedules;
}

bool weakly_dominates(const Schedule& a, const Schedule& b) {
  return a.makespan <= b.makespan && a.tardiness <= b.tardiness;
}

// The schedules line of the jobs 1..n in order on ta001, with the point they give.
std::string identity_line() {
  const FlowshopInstance instance = generate_taillard_instance(*find_taillard("ta001"));
  std::vector<std::int32_t> jobs(20);
  for (std::int32_t j = 0; j < 20; ++j) jobs[static_cast<std::size_t>(j)] = j;
  const SequenceSchedule schedule = schedule_sequence(instance, jobs);
  std::string line;
  append_schedule_line(line, static_cast<std::int32_t>(schedule.makespan),
                       static_cast<std::int32_t>(schedule.max_tardiness), jobs);
  return line;
}

class MergeFronts : public ::testing::Test {
 protected:
  // A results folder "runs" of two short iterated greedies on ta001, and a folder of fronts
  // "given": two lines of the shipped ta001 front and the identity order, which they dominate.
  void SetUp() override {
    scratch.write("plan.toml",
                  "[experiment]\nresults = \"runs\"\nreplications = 2\n[algorithm]\n"
                  "evaluation_budget = 3000\nkind = \"iterated-greedy\"\n[[instance]]\n"
                  "taillard = \"ta001\"\n");
    ASSERT_EQ(e2e::run_program(sweep_program, scratch.path(), {"plan.toml"}).exit_status, 0);
    const std::vector<std::string> shipped = lines_of(read_text_file(
        fs::path(KARVO_EXPERIMENT_DIRECTORY) / "reference-fronts" / "ta001.schedules"));
    ASSERT_GE(shipped.size(), 2u);
    scratch.write("given/ta001.schedules", shipped[0] + "\n" + shipped[1] + "\n" + identity_line());
  }

  e2e::ProgramResult merge(const std::vector<std::string>& arguments) {
    return e2e::run_program(merge_program, scratch.path(), arguments);
  }

  // Every schedule of the folders' ta001, in the order merge_fronts reads them.
  std::vector<Schedule> given_points() {
    std::vector<Schedule> points;
    for (const fs::path file : {"runs/ta001_IG-makespan_R1.schedules",
                                "runs/ta001_IG-makespan_R2.schedules", "given/ta001.schedules"}) {
      for (const Schedule& s : schedules_of(scratch.path() / file)) points.push_back(s);
    }
    return points;
  }

  TemporaryDirectory scratch;
};

TEST_F(MergeFronts, WritesTheNonDominatedUnionOfResultsAndFrontsFoldersWithTheirSchedules) {
  const e2e::ProgramResult merged =
      merge({"--made-by", "plans/a.toml and plans/b.toml", "out", "runs", "given"});
  ASSERT_EQ(merged.exit_status, 0) << merged.standard_error;
  EXPECT_EQ(merged.standard_error, "");
  const std::vector<std::string> dat = lines_of(read_text_file(scratch.path() / "out/ta001.dat"));
  const std::vector<Schedule> front = schedules_of(scratch.path() / "out/ta001.schedules");
  ASSERT_EQ(dat.size(), front.size() + 2);
  EXPECT_TRUE(dat[1].starts_with("# plans/a.toml and plans/b.toml (")) << dat[1];
  const std::vector<Schedule> given = given_points();
  const FlowshopInstance instance = generate_taillard_instance(*find_taillard("ta001"));
  for (std::size_t k = 0; k < front.size(); ++k) {
    EXPECT_EQ(dat[k + 2],
              std::to_string(front[k].makespan) + " " + std::to_string(front[k].tardiness));
    if (k > 0) {
      EXPECT_LT(front[k - 1].makespan, front[k].makespan);
      EXPECT_GT(front[k - 1].tardiness, front[k].tardiness);
    }
    // A point of the folders, with a schedule that gives it.
    EXPECT_NE(std::find(given.begin(), given.end(), front[k]), given.end()) << dat[k + 2];
    std::vector<std::int32_t> jobs;
    for (const std::int32_t job : front[k].jobs) jobs.push_back(job - 1);
    const SequenceSchedule schedule = schedule_sequence(instance, jobs);
    EXPECT_EQ(schedule.makespan, front[k].makespan);
    EXPECT_EQ(schedule.max_tardiness, front[k].tardiness);
  }
  for (const Schedule& point : given) {
    EXPECT_TRUE(std::any_of(front.begin(), front.end(),
                            [&](const Schedule& kept) { return weakly_dominates(kept, point); }))
        << point.makespan << " " << point.tardiness;
  }

  // Merged into itself with nothing new, a folder keeps its points; the header names the
  // folders when --made-by is not given.
  ASSERT_EQ(merge({"out", "out"}).exit_status, 0);
  EXPECT_EQ(schedules_of(scratch.path() / "out/ta001.schedules"), front);
  EXPECT_TRUE(lines_of(read_text_file(scratch.path() / "out/ta001.dat"))[1].starts_with(
      "# the fronts of out ("));
}

TEST_F(MergeFronts, RefusesWhatItCannotMergeInOneLine) {
  const std::vector<std::string> given =
      lines_of(read_text_file(scratch.path() / "given/ta001.schedules"));
  // The first line's makespan one more than its schedule gives.
  const std::size_t tab = given[0].find('\t');
  const std::string wrong =
      std::to_string(std::stol(given[0].substr(0, tab)) + 1) + given[0].substr(tab) + "\n";
  scratch.write("wrong/ta001.schedules", wrong);
  fs::create_directory(scratch.path() / "empty");
  struct Case {
    std::vector<std::string> arguments;
    int exit_status;
    std::string message;
  };
  const Case cases[] = {
      {{}, 2, "merge_fronts: OUT is required"},
      {{"out"}, 2, "merge_fronts: FOLDER is required"},
      {{"out", "empty"}, 1, "empty: neither a results folder (runs.csv) nor a folder of fronts"},
      {{"out", "wrong"}, 1, "ta001: a schedule does not give its point"},
  };
  for (const Case& c : cases) {
    const e2e::ProgramResult result = merge(c.arguments);
    EXPECT_EQ(result.exit_status, c.exit_status) << c.message;
    EXPECT_EQ(lines_of(result.standard_error).size(), 1u) << result.standard_error;
    EXPECT_NE(result.standard_error.find(c.message), std::string::npos) << result.standard_error;
    EXPECT_FALSE(fs::exists(scratch.path() / "out/ta001.dat")) << c.message;
  }
}

// The comparison of two folders of fronts: equal folders pass; an old point some new point
// dominates is counted in its class; an old point no new point weakly dominates makes it exit 1,
// naming the instance.
TEST(CompareReferenceFronts, CountsDominatedOldPointsAndFailsOnOneNotWeaklyDominated) {
  TemporaryDirectory scratch;
  const fs::path shipped = fs::path(KARVO_EXPERIMENT_DIRECTORY) / "reference-fronts";
  const fs::path script =
      fs::path(KARVO_EXPERIMENT_DIRECTORY) / "../scripts/compare_reference_fronts.py";
  for (const char* folder : {"old", "new"}) {
    fs::create_directory(scratch.path() / folder);
    for (const TaillardEntry& entry : taillard_table()) {
      const std::string file = std::string(entry.name) + ".dat";
      fs::copy_file(shipped / file, scratch.path() / folder / file);
    }
  }
  const auto compare = [&] { return e2e::run_program(script, scratch.path(), {"old", "new"}); };
  const auto row_of = [](const std::string& output, const std::string& name) {
    for (const std::string& line : lines_of(output)) {
      if (line.starts_with("| " + name + " |")) return line;
    }
    return std::string();
  };
  e2e::ProgramResult same = compare();
  EXPECT_EQ(same.exit_status, 0) << same.standard_error;
  EXPECT_NE(row_of(same.standard_output, "20x5").find("| 0% (0 of "), std::string::npos)
      << same.standard_output;
  EXPECT_EQ(lines_of(same.standard_output).back(), "every point of old is weakly dominated by new");

  // An old point one unit worse in both objectives than the first new point of ta001.
  const std::vector<std::string> ta001 = lines_of(read_text_file(shipped / "ta001.dat"));
  std::istringstream first(ta001.at(2));
  long makespan = 0;
  long tardiness = 0;
  first >> makespan >> tardiness;
  write_text_file(scratch.path() / "old/ta001.dat", read_text_file(shipped / "ta001.dat") +
                                                        std::to_string(makespan + 1) + " " +
                                                        std::to_string(tardiness + 1) + "\n");
  const e2e::ProgramResult dominated = compare();
  EXPECT_EQ(dominated.exit_status, 0) << dominated.standard_error;
  EXPECT_NE(row_of(dominated.standard_output, "20x5").find("(1 of "), std::string::npos)
      << dominated.standard_output;

  // ta041's makespan end left out of the new front.
  std::vector<std::string> ta041 = lines_of(read_text_file(shipped / "ta041.dat"));
  ta041.erase(ta041.begin() + 2);
  std::string shorter;
  for (const std::string& line : ta041) shorter += line + "\n";
  write_text_file(scratch.path() / "new/ta041.dat", shorter);
  const e2e::ProgramResult uncovered = compare();
  EXPECT_EQ(uncovered.exit_status, 1);
  EXPECT_EQ(lines_of(uncovered.standard_output).back(),
            "points of old not weakly dominated by new: ta041");

  EXPECT_EQ(e2e::run_program(script, scratch.path(), {"old"}).exit_status, 2);
}

}  // namespace
}  // namespace karvo
