/*
 * Checks the path from an experiment directory to the printed report. load_experiment reads the
 * fronts and instances, build_report computes the rows and the per-job-count summaries, and
 * format_report lays them out as text. Loading and building write their complaints to stderr and
 * count them in the global diagnostics, so the tests capture the stream and check the count as
 * well as the result.
 */
#include "report/report_table.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "core/diagnostics.hpp"
#include "core/process_state.hpp"
#include "report/experiment_files.hpp"
#include "tests/report/report_fixture.hpp"
#include "tests/support/scratch_directory.hpp"

namespace karvo {

namespace {

// Resets the process state so that problem_count starts at 0 in each test.
class ReportTable : public ::testing::Test {
 protected:
  void SetUp() override { reset_process_state(); }

  // Without a reference point, build_report derives a default one for each job count from its
  // fronts.
  static std::string table(const ExperimentData& data, std::optional<FrontPoint> reference = {}) {
    std::ostringstream out;
    format_report(out, build_report(data, reference));
    return out.str();
  }
};

// The 2-job union is (44,20), (45,10), (50,0), with ideal (44,0) and reference
// (ceil(1.1 * 60), ceil(1.1 * 20)) = (66,22): a box of 22 x 22 = 484.
//   F3_2_1:  (45,10), (50,0):  5 * 12 + 16 * 22 = 412, 412 / 484 = 0.85124
//   F3_2_10: (44,20), (60,0): 16 * 2 + 6 * 22 = 164, 164 / 484 = 0.33884
//   union:   2 + 60 + 352 = 414, 414 / 484 = 0.85537
// Gaps to the bound 40: 45 is 12.5 % above, 44 is 10 %. The 3-job front alone is its own ideal.
TEST_F(ReportTable, SmallExperimentGivesHandComputedTable) {
  const TemporaryDirectory dir;
  write_small_experiment(dir);
  testing::internal::CaptureStderr();
  const ExperimentData data = load_experiment(dir.path());
  const std::string errors = testing::internal::GetCapturedStderr();

  // The empty front keeps its row, with 0 points and dashes, while notes.txt gives neither a row
  // nor a problem. The 3-job reference is (ceil(110), ceil(5.5)) = (110,6), and its gap is a dash
  // because there is no bound to compare with.
  EXPECT_EQ(table(data),
            "Fun_type  jobs  replication  points  best makespan  best max tardiness  hypervolume  "
            "gap to lower bound %\n"
            "       1     2            2       0              -                   -            -  "
            "                   -\n"
            "       3     2            1       2             45                   0       0.8512  "
            "               12.50\n"
            "       3     2           10       2             44                   0       0.3388  "
            "               10.00\n"
            "       3     3            1       1            100                   5       1.0000  "
            "                   -\n"
            "\n"
            "jobs  union points  ideal point  reference point  union hypervolume  lower bound\n"
            "   2             3         44,0            66,22             0.8554           40\n"
            "   3             1        100,5            110,6             1.0000            -\n");
  // The missing 3-job instance is the one problem.
  EXPECT_EQ(diagnostics.problem_count, 1);
  // The path is built from the directory at run time, because the directory's name differs from
  // run to run.
  EXPECT_EQ(errors, (dir.path() / "instances/3job20machine_instance.dat").string() +
                        ": cannot open: No such file or directory\n");
}

TEST_F(ReportTable, GivenReferenceReplacesTheDefaultAndMustNotLieBelowTheIdeal) {
  const TemporaryDirectory dir;
  dir.write("ParetoFront/flowshop_KARVO_F3_2_1.dat", "50\t0\t\n45\t10\t\n");
  testing::internal::CaptureStderr();
  const ExperimentData data = load_experiment(dir.path());
  testing::internal::GetCapturedStderr();
  // No instance was written, so loading has already counted a problem. Starting again from zero
  // leaves only what build_report adds.
  diagnostics = Diagnostics{};

  // Box (45,0) to (70,30): (5 * 20 + 20 * 30) / (25 * 30) = 700 / 750.
  const Report report = build_report(data, FrontPoint{70, 30});
  EXPECT_DOUBLE_EQ(*report.rows.at(0).hypervolume, 700.0 / 750.0);
  EXPECT_EQ(report.job_counts.at(0).reference, (FrontPoint{70, 30}));
  EXPECT_EQ(diagnostics.problem_count, 0);

  testing::internal::CaptureStderr();
  // Makespan 40 is below the ideal 45, and one coordinate is enough to refuse the point. The
  // report is still built, but the row and the union both go without a hypervolume.
  const Report below = build_report(data, FrontPoint{40, 30});
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "--ref: 40,30 lies below the ideal point 45,0 of the 2-job fronts: no hypervolume\n");
  EXPECT_EQ(below.rows.at(0).hypervolume, std::nullopt);
  EXPECT_EQ(below.job_counts.at(0).union_hypervolume, std::nullopt);
  EXPECT_EQ(diagnostics.problem_count, 1);
}

TEST_F(ReportTable, MalformedFrontIsReportedByFileAndLineAndSkipped) {
  const TemporaryDirectory dir;
  write_small_experiment(dir);
  // The second line has a space where a tab belongs and no tab at its end. The valid first line
  // does not save the file: none of its points are used.
  dir.write("ParetoFront/flowshop_KARVO_F3_2_1.dat", "50\t0\t\n45 10\n");
  dir.write("instances/3job20machine_instance.dat", "1\n");
  testing::internal::CaptureStderr();
  const ExperimentData data = load_experiment(dir.path());
  const std::string errors = testing::internal::GetCapturedStderr();

  // Only the first line is compared, as the bad instance adds a message of its own. This also pins
  // that the front is reported before the instance.
  EXPECT_EQ(errors.substr(0, errors.find('\n') + 1),
            (dir.path() / "ParetoFront/flowshop_KARVO_F3_2_1.dat").string() +
                ": line 2: expected two integers, each followed by a tab; file skipped\n");
  // The small experiment has four fronts, and one was skipped.
  ASSERT_EQ(data.fronts.size(), 3u);
  for (const Front& front : data.fronts) {
    // The name lists the job count before the Fun_type, unlike the file name: {2, 3, 1} stands for
    // F3_2_1.
    EXPECT_NE(front.name, (LegacyFrontName{2, 3, 1}));
  }
  // The 3-job instance holds a single number, so its bound is missing too.
  EXPECT_EQ(data.lower_bounds.at(3), std::nullopt);
  // One problem for the front and one for the 3-job instance; the empty front F1_2_2 is not a
  // problem.
  EXPECT_EQ(diagnostics.problem_count, 2);
}

// The first load finds no ParetoFront folder at all. Writing .gitkeep creates the folder, so the
// second load can list it but finds no front there. Each load adds one problem and still returns,
// with no fronts.
TEST_F(ReportTable, MissingOrEmptyFrontDirectoryIsAProblem) {
  const TemporaryDirectory dir;
  testing::internal::CaptureStderr();
  EXPECT_TRUE(load_experiment(dir.path()).fronts.empty());
  dir.write("ParetoFront/.gitkeep", "");
  EXPECT_TRUE(load_experiment(dir.path()).fronts.empty());
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(diagnostics.problem_count, 2);
  EXPECT_NE(errors.find("cannot list the directory"), std::string::npos) << errors;
  EXPECT_NE(errors.find("no front files"), std::string::npos) << errors;
}

}  // namespace

}  // namespace karvo
