#include "sweep/start_schedules.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/scratch_directory.hpp"

namespace karvo {

namespace {

struct Read {
  std::vector<std::vector<std::int32_t>> starts;
  std::vector<std::string> problems;
};

// The start of instance `instance` of 3 jobs from a folder holding `files`.
Read read_from(const std::vector<std::pair<std::string, std::string>>& files,
               const std::string& instance = "ta001") {
  const TemporaryDirectory folder;
  for (const auto& [name, text] : files) write_text_file(folder.path() / name, text);
  PlanProblems problems("plan.toml");
  Read read;
  read.starts = read_start_schedules(folder.path().string(), instance, 3, {}, problems);
  for (std::string line : problems.lines()) {
    const std::string prefix = folder.path().string();
    if (line.starts_with(prefix)) line = "<folder>" + line.substr(prefix.size());
    read.problems.push_back(line);
  }
  return read;
}

TEST(StartSchedules, TheUnionOfAnInstancesSchedulesFilesByFileNameNumberedFromZero) {
  const Read read = read_from({{"ta001_IG-makespan_R2.schedules", "10\t4\t2 3 1\n"},
                               {"ta001.schedules", "9\t5\t3 1 2\n8 6 1 2 3\n"},
                               {"ta001_EIG_R1.schedules", "7\t7\t1 3 2\n"},
                               {"ta0011.schedules", "7\t7\t3 2 1\n"},
                               {"ta002_EIG_R1.schedules", "7\t7\t3 2 1\n"},
                               {"ta001_EIG_R1.dat", "7 7\n"}});
  EXPECT_EQ(read.problems, std::vector<std::string>{});
  const std::vector<std::vector<std::int32_t>> expected = {
      {2, 0, 1}, {0, 1, 2}, {0, 2, 1}, {1, 2, 0}};  // ta001.schedules, then _EIG_, then _IG-
  EXPECT_EQ(read.starts, expected);
}

TEST(StartSchedules, EachProblemNamesItsFileAndLine) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> files;
    std::string problem;
  };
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
  EXPECT_TRUE(
      problems.lines()[0].starts_with("/nonexistent-folder-of-fronts: cannot list the folder: "))
      << problems.lines()[0];
}

}  // namespace

}  // namespace karvo
