/*
 * Writes small folders of schedules files, runs read_start_schedules over them and checks what
 * comes back: the merged start schedules, the checksum and the problem lines. The tests share one
 * path, read_from, which builds the folder, reads it for an instance of 3 jobs and returns the
 * results with the folder's changing name masked, so that expectations can be literal text. The
 * files number jobs from 1 and the results from 0. A folder that cannot be listed is tried by a
 * direct call, since read_from creates its own.
 */
#include "sweep/start_schedules.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/scratch_directory.hpp"

namespace karvo {

namespace {

// Owns copies of all it holds, because the folder it was read from is gone by the time a test
// looks at it.
struct Read {
  std::vector<std::vector<std::int32_t>> starts;
  std::vector<std::string> problems;
  std::string checksum;
};

// The start of instance `instance` of 3 jobs from a folder holding `files`.
Read read_from(const std::vector<std::pair<std::string, std::string>>& files,
               const std::string& instance = "ta001") {
  const TemporaryDirectory folder;
  for (const auto& [name, text] : files) write_text_file(folder.path() / name, text);
  PlanProblems problems("plan.toml");
  Read read;
  StartSchedules start = read_start_schedules(folder.path().string(), instance, 3, {}, problems);
  read.starts = std::move(start.schedules);
  read.checksum = start.checksum;
  for (std::string line : problems.lines()) {
    const std::string prefix = folder.path().string();
    if (line.starts_with(prefix)) line = "<folder>" + line.substr(prefix.size());
    read.problems.push_back(line);
  }
  return read;
}

TEST(StartSchedules, TheUnionOfAnInstancesSchedulesFilesByFileNameNumberedFromZero) {
  // The files are given out of name order on purpose. "ta0011" also begins with "ta001", but
  // neither '.' nor '_' follows, so it must not be taken for this instance.
  const Read read = read_from({{"ta001_IG-makespan_R2.schedules", "10\t4\t2 3 1\n"},
                               {"ta001.schedules", "9\t5\t3 1 2\n8 6 1 2 3\n"},
                               {"ta001_EIG_R1.schedules", "7\t7\t1 3 2\n"},
                               {"ta0011.schedules", "7\t7\t3 2 1\n"},
                               {"ta002_EIG_R1.schedules", "7\t7\t3 2 1\n"},
                               {"ta001_EIG_R1.dat", "7 7\n"}});
  EXPECT_EQ(read.problems, std::vector<std::string>{});
  // '.' sorts before '_', and 'E' before 'I', which fixes the order of the files; lines keep their
  // order within a file. The first line's jobs "3 1 2" become {2, 0, 1}.
  const std::vector<std::vector<std::int32_t>> expected = {
      {2, 0, 1}, {0, 1, 2}, {0, 2, 1}, {1, 2, 0}};  // ta001.schedules, then _EIG_, then _IG-
  EXPECT_EQ(read.starts, expected);
}

// The checksum the recorded plan keeps follows every file read, by name and bytes, and nothing
// else in the folder.
TEST(StartSchedules, TheChecksumChangesWithEveryFileReadAndOnlyWithThem) {
  const std::vector<std::pair<std::string, std::string>> base = {
      {"ta001.schedules", "9\t5\t3 1 2\n"}, {"ta001_EIG_R1.schedules", "7\t7\t1 3 2\n"}};
  // Each read_from call uses another folder, so the case of the same files also shows that the
  // folder's path does not enter the checksum.
  const std::string checksum = read_from(base).checksum;
  EXPECT_EQ(checksum.size(), 16u);
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;
    bool changes;
  };
  // In the case of the moved line the two files joined hold the same bytes as before, so a
  // checksum of the joined contents alone would miss it. That case also leaves an empty schedules
  // file, which is no problem.
  const Case cases[] = {
      {"the same files", base, false},
      {"a schedule's jobs", {base[0], {"ta001_EIG_R1.schedules", "7\t7\t1 2 3\n"}}, true},
      {"the objectives a file gives, which the run ignores",
       {base[0], {"ta001_EIG_R1.schedules", "7\t8\t1 3 2\n"}},
       true},
      {"a file renamed", {base[0], {"ta001_EIG_R2.schedules", "7\t7\t1 3 2\n"}}, true},
      {"a file added", {base[0], base[1], {"ta001_EIG_R3.schedules", "7\t7\t2 3 1\n"}}, true},
      {"a line moved from one file to the other",
       {{"ta001.schedules", "9\t5\t3 1 2\n7\t7\t1 3 2\n"}, {"ta001_EIG_R1.schedules", ""}},
       true},
      {"a file of another instance",
       {base[0], base[1], {"ta002.schedules", "1\t1\t3 2 1\n"}},
       false},
      {"a front beside the schedules", {base[0], base[1], {"ta001_EIG_R1.dat", "7 7\n"}}, false},
  };
  for (const Case& c : cases) {
    const Read read = read_from(c.files);
    EXPECT_EQ(read.problems, std::vector<std::string>{}) << c.what;
    EXPECT_EQ(read.checksum != checksum, c.changes) << c.what;
  }
}

TEST(StartSchedules, EachProblemNamesItsFileAndLine) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> files;
    std::string problem;
  };
  // The first two numbers of a line are the objectives, so "1 2 1 2" holds 2 jobs. In "1 2 3 3 1"
  // the count is right but job 3 comes twice, which shares its message with a job out of range.
  const Case cases[] = {
      {{{"ta002.schedules", "1 2 1 2 3\n"}},
       "<folder>: holds no ta001.schedules nor ta001_*.schedules to start the Pareto local search "
       "of ta001 from"},
      {{{"ta001.schedules", "1 2 1 2\n"}},
       "<folder>/ta001.schedules: line 1: holds 2 jobs where ta001 has 3"},
      {{{"ta001.schedules", "1 2 1 2 3\n1 2 3 3 1\n"}},
       "<folder>/ta001.schedules: line 2: job 3 lies outside 1 to 3 or comes twice, for ta001"},
      {{{"ta001.schedules", "1 2 4 2 3\n"}},
       "<folder>/ta001.schedules: line 1: job 4 lies outside 1 to 3 or comes twice, for ta001"},
      {{{"ta001_R1.schedules", "1 x 1 2 3\n"}},
       "<folder>/ta001_R1.schedules: line 1: expected the makespan, the tardiness and the jobs "
       "numbered from 1"},
  };
  for (const Case& c : cases) {
    const Read read = read_from(c.files);
    EXPECT_EQ(read.problems, std::vector<std::string>{c.problem});
  }
  PlanProblems problems("plan.toml");
  read_start_schedules("/nonexistent-folder-of-fronts", "ta001", 3, {}, problems);
  ASSERT_EQ(problems.lines().size(), 1u);
  // The rest of the line is the reason for the failure, whose wording depends on the system, so
  // just the start is compared.
  EXPECT_TRUE(
      problems.lines()[0].starts_with("/nonexistent-folder-of-fronts: cannot list the folder: "))
      << problems.lines()[0];
}

}  // namespace

}  // namespace karvo
