/*
 * Checks the report program's command line at two levels. The first two tests call
 * parse_report_options directly: an empty string means success, anything else is the one-line
 * problem. The last test runs the built program on prepared directories and compares its exit
 * status, which joins argument errors with problems met while reading the experiment.
 */
#include "report/report_options.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/child_process.hpp"
#include "tests/report/report_fixture.hpp"
#include "tests/support/scratch_directory.hpp"

namespace karvo {

namespace {

TEST(ReportOptions, ReadsDirectoryReferenceAndHelp) {
  const std::vector<std::string_view> arguments{"--dir", "runs/a b", "--ref", "2700,-5", "--help"};
  ReportOptions options;
  ASSERT_EQ(parse_report_options(arguments, options), "");
  EXPECT_EQ(options.dir, "runs/a b");
  // The second number may be negative, and its leading minus is not taken for a new option.
  EXPECT_EQ(options.reference, (FrontPoint{2700, -5}));
  EXPECT_TRUE(options.help);

  ReportOptions defaults;
  ASSERT_EQ(parse_report_options({}, defaults), "");
  EXPECT_EQ(defaults.dir, ".");
  // Left unset, not zero, so that the report can tell a missing reference from a given one and
  // work out its own.
  EXPECT_EQ(defaults.reference, std::nullopt);
  EXPECT_FALSE(defaults.help);
}

TEST(ReportOptions, RejectsBadArgumentsInOneLine) {
  struct Case {
    std::vector<std::string_view> arguments;
    std::string problem;
  };
  // Begins with the quote that closes the echoed value, so each case below adds only the opening
  // part.
  const std::string bad_ref = "': expected two integers MAKESPAN,TARDINESS, such as 2700,1000";
  // The value must be exactly two integers: a missing half, a third number, a fraction or a
  // leading space is refused. 2147483648 is one more than a 32-bit signed integer holds.
  const Case cases[] = {
      {{"--bogus"}, "unknown argument '--bogus' (see --help)"},
      {{"experiment"}, "unknown argument 'experiment' (see --help)"},
      {{"--dir"}, "--dir needs a value (see --help)"},
      {{"--dir", ""}, "--dir needs a directory name"},
      {{"--ref"}, "--ref needs a value (see --help)"},
      {{"--ref", "2700"}, "--ref '2700" + bad_ref},
      {{"--ref", "2700,"}, "--ref '2700," + bad_ref},
      {{"--ref", "2700,10,5"}, "--ref '2700,10,5" + bad_ref},
      {{"--ref", "2700.5,10"}, "--ref '2700.5,10" + bad_ref},
      {{"--ref", " 2700,10"}, "--ref ' 2700,10" + bad_ref},
      {{"--ref", "2700,2147483648"}, "--ref '2700,2147483648" + bad_ref},
  };
  for (const Case& c : cases) {
    ReportOptions options;
    EXPECT_EQ(parse_report_options(c.arguments, options), c.problem) << c.problem;
  }
}

TEST(KarvoReport, ExitStatusTellsWhetherEverythingWasRead) {
  const TemporaryDirectory clean;
  write_small_experiment(clean);
  // Lower bound 22 for times of 1, below the 3-job front's makespan of 100; 154 for times of 7.
  const auto three_jobs = [](const std::string& time) {
    std::string text;
    for (int i = 0; i < 3 * 20 + 3; ++i) text += time + " ";
    return text;
  };
  // Without this file the missing 3-job instance would itself be a problem and the status would be
  // 1.
  clean.write("instances/3job20machine_instance.dat", three_jobs("1"));
  const TemporaryDirectory below_bound;
  write_small_experiment(below_bound);
  below_bound.write("instances/3job20machine_instance.dat", three_jobs("7"));
  const TemporaryDirectory broken;
  write_small_experiment(broken);
  // The second line has a space where a tab belongs, so the front is malformed.
  broken.write("ParetoFront/flowshop_KARVO_F3_2_1.dat", "50\t0\t\n45 10\n");
  struct Case {
    std::vector<std::string> arguments;
    int status;
  };
  const std::string program = KARVO_REPORT_PROGRAM;
  // Status 2 stands for bad arguments, 1 for a problem in the data or a directory that cannot be
  // read, and 0 for a run without problems. With times of 7 the bound is 7 * 22 = 154, which a
  // makespan of 100 cannot beat, so that directory gives 1.
  const Case cases[] = {
      {{"karvo_report", "--bogus"}, 2},
      {{"karvo_report", "--ref", "1,x"}, 2},
      {{"karvo_report", "--help"}, 0},
      {{"karvo_report", "--dir", clean.path().string()}, 0},
      {{"karvo_report", "--dir", below_bound.path().string()}, 1},
      {{"karvo_report", "--plot-time-limit", "0"}, 2},
      {{"karvo_report", "--dir", broken.path().string()}, 1},
      {{"karvo_report", "--dir", (broken.path() / "nowhere").string()}, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run_program(program, c.arguments, "."), c.status) << c.arguments.back();
  }
}

}  // namespace

}  // namespace karvo
