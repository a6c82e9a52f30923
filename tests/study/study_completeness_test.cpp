// What karvo_report says first: how many runs of each folder's plan the study holds, which are
// missing, and where replications are unequal; and that it writes nothing of an incomplete study
// unless --partial asks for what is there.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/study/report_runner.hpp"

namespace karvo {
namespace {

namespace fs = std::filesystem;

// runs.csv of the fixture without the rows of these fronts.
void remove_rows(const FixtureCopy& copy, const std::vector<std::string>& fronts) {
  std::string manifest;
  for (const std::string& line : lines_of(read_text_file(copy.results / "runs.csv"))) {
    bool removed = false;
    for (const std::string& front : fronts) removed |= line.find("," + front + ",") != line.npos;
    if (!removed) manifest += line + "\n";
  }
  write_text_file(copy.results / "runs.csv", manifest);
}

TEST(StudyCompleteness, AnIncompleteStudyIsSaidFirstAndWrittenOnlyWithPartial) {
  const FixtureCopy copy;
  remove_rows(copy, {"ta021_F1_P100_R2.dat", "ta021_F1_P100_R3.dat", "shipped20_F1_P100_R1.dat",
                     "ta051_F3_P100_R4.dat"});
  const std::vector<std::string> said{
      "study: 20 of the plan's 24 runs done, 4 missing",
      "  F1_P100: 9 of 12 done; missing ta021 R2, R3; shipped20 R1",
      "  F3_P100: 11 of 12 done; missing ta051 R4",
      "Unequal replications (runs per configuration):",
      "  ta021: F1_P100 2, F3_P100 4",
      "  ta051: F1_P100 4, F3_P100 3",
      "  shipped20: F1_P100 3, F3_P100 4",
  };
  const Outcome refused = run_report(copy.dir, "study --no-plots");
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(lines_of(refused.out), said);
  EXPECT_EQ(refused.err,
            "karvo_report: the study is incomplete, so nothing was written; --partial reports the "
            "runs that are done\n");
  EXPECT_FALSE(fs::exists(copy.results / "reports"));
  const Outcome partial = run_report(copy.dir, "study --no-plots --partial");
  EXPECT_EQ(partial.status, 0) << partial.err;
  EXPECT_EQ(partial.err, "");
  const std::vector<std::string> out = lines_of(partial.out);
  ASSERT_GT(out.size(), said.size());
  EXPECT_EQ(out[0], "Study: 1 results folder, 20 runs, 3 instances, 2 configurations");
  EXPECT_EQ(std::vector<std::string>(out.begin() + 1, out.begin() + 1 + said.size()), said);
  EXPECT_TRUE(fs::exists(copy.results / "reports/summary.csv"));
  const std::string page = read_text_file(copy.results / "reports/index.html");
  EXPECT_NE(page.find("F1_P100: 9 of 12 done; missing ta021 R2, R3; shipped20 R1"),
            std::string::npos);
}

TEST(StudyCompleteness, AWholeStudySaysSoAndUnequalImportsAreSaid) {
  const FixtureCopy copy;
  for (int r = 1; r <= 2; ++r) {
    copy.dir.write("other/ta021_R" + std::to_string(r) + ".txt", "2400 30\n2500 10\n");
  }
  const Outcome outcome = run_report(copy.dir, "study --no-plots --fronts other=other");
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  const std::vector<std::string> out = lines_of(outcome.out);
  ASSERT_GE(out.size(), 4u);
  EXPECT_EQ(out[1], "study: 24 of the plan's 24 runs done");
  EXPECT_EQ(out[2], "Unequal replications (runs per configuration):");
  EXPECT_EQ(out[3], "  ta021: F1_P100 4, F3_P100 4, other 2");
}

// A folder that is not there is said so, and nothing is made, not even the folder; a folder of
// a sweep that has not ended has no runs.csv yet, and is not reported as an empty study.
TEST(StudyCompleteness, AFolderThatIsNotThereOrNotFinishedGivesNoReport) {
  const FixtureCopy copy;
  const Outcome typo = run_report(copy.dir, "results/typo");
  EXPECT_EQ(typo.status, 1);
  EXPECT_EQ(typo.err,
            "results/typo: no such folder\n"
            "karvo_report: no run to report, so nothing was written\n");
  EXPECT_FALSE(fs::exists(copy.dir.path() / "results"));
  fs::remove(copy.results / "runs.csv");
  const Outcome unfinished = run_report(copy.dir, "study");
  EXPECT_EQ(unfinished.status, 1);
  EXPECT_EQ(unfinished.out,
            "study: 0 of the plan's 24 runs done, 24 missing\n"
            "  F1_P100: none of its 12 runs done\n  F3_P100: none of its 12 runs done\n");
  EXPECT_EQ(lines_of(unfinished.err),
            (std::vector<std::string>{
                "study/runs.csv: not there yet: the sweep writes it when it ends, and karvo_sweep "
                "study/plan.toml --status writes it at any time",
                "karvo_report: no run to report, so nothing was written"}));
  EXPECT_FALSE(fs::exists(copy.results / "reports"));
}

}  // namespace
}  // namespace karvo
