/*
 * Pins down the exact text, names and disk behaviour of a run's result files by comparing them
 * with literal strings. The tests build a front with front_of, take its relative path from
 * legacy_file_names, and write and read it back inside a scratch directory. The fixture resets
 * process-wide state before each test, so the checks on diagnostics.problem_count can name exact
 * values. Failures are provoked with a file-size limit, absent folders and a full device, and are
 * judged by the return value, the error text and what is left on disk.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "core/atomic_file.hpp"
#include "core/diagnostics.hpp"
#include "core/process_state.hpp"
#include "results/front_file.hpp"
#include "results/results_paths.hpp"
#include "results/time_log.hpp"
#include "tests/support/captured_stream.hpp"
#include "tests/support/scratch_directory.hpp"

namespace karvo {

namespace {

class ResultFiles : public ::testing::Test {
 protected:
  // The problem count is shared by the whole process and the failing-write tests leave it at 2, so
  // without a reset the tests that expect 0 would depend on the order in which they run.
  void SetUp() override { reset_process_state(); }
};

// The lines of a front with the given objective vectors, in that order.
std::string front_of(const std::vector<std::vector<std::int32_t>>& members) {
  std::string text;
  // Each call adds to the end of text, so the lines keep the order of members; no members give an
  // empty string without a newline.
  for (const std::vector<std::int32_t>& objectives : members) append_front_line(text, objectives);
  return text;
}

TEST_F(ResultFiles, FrontHasOneLinePerMemberWithATabAfterEveryValue) {
  EXPECT_EQ(front_of({{-3, 2048}, {2350, 117}, {2400, 0}}), "-3\t2048\t\n2350\t117\t\n2400\t0\t\n");
  EXPECT_EQ(front_of({{7, 8, 9}}), "7\t8\t9\t\n");
  EXPECT_EQ(front_of({}), "");
}

TEST_F(ResultFiles, FileNamesCarryTheirFieldsInOrder) {
  EXPECT_EQ(legacy_file_names(3, 20, 1, 2).front, "ParetoFront/flowshop_KARVO_F3_20_1.dat");
  EXPECT_EQ(legacy_file_names(1, 40, 12, 2).front, "ParetoFront/flowshop_KARVO_F1_40_12.dat");
  // The second and fourth arguments are joined with no separator: 40 and 2 give 402, 100 and 4
  // give 1004. The third argument is absent, so runs that differ only there share one log.
  EXPECT_EQ(legacy_file_names(3, 40, 1, 2).time_log, "TimeLOG/KARVO_F3_402_LOG.dat");
  EXPECT_EQ(legacy_file_names(2, 100, 1, 4).time_log, "TimeLOG/KARVO_F2_1004_LOG.dat");
  EXPECT_EQ(legacy_file_names(3, 20, 1, 2).snapshots, "snapshots/flowshop_KARVO_F3_20_1.dat");
  const RunFileNames by_run = by_run_file_names("ta021", "F3_P100", 7);
  EXPECT_EQ(by_run.front, "ta021_F3_P100_R7.dat");
  // The run number 7 is in the front and snapshot names but not in this one, so the runs of one
  // instance and label share a log.
  EXPECT_EQ(by_run.time_log, "TimeLOG/ta021_F3_P100_LOG.dat");
  EXPECT_EQ(by_run.snapshots, "snapshots/ta021_F3_P100_R7.dat");
  // The folder "." is dropped and does not become a "./" prefix.
  EXPECT_EQ(in_folder(".", "runs.csv"), "runs.csv");
  // Only the last part of the front's name is kept: its own folder goes and .dat becomes .csv.
  EXPECT_EQ(record_path("results/a b", "ParetoFront/flowshop_KARVO_F3_20_1.dat"),
            "results/a b/records/flowshop_KARVO_F3_20_1.csv");
  EXPECT_EQ(numbered_record_path("results/a b", 12), "results/a b/records/12.csv");
}

TEST_F(ResultFiles, TimeLogLineUsesTheDefaultStreamFormatting) {
  struct Case {
    double seconds;
    const char* line;
  };
  // Default formatting keeps six significant digits and drops a bare decimal point, so 1234567.0
  // is rounded to 1.23457e+06.
  const Case cases[] = {
      {37.0, "37\n"},
      {0.0, "0\n"},
      {3600.0, "3600\n"},
      {2.5, "2.5\n"},
      {1234567.0, "1.23457e+06\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(time_log_line(c.seconds), c.line) << c.seconds;
}

TEST_F(ResultFiles, WriteFrontReplacesAnEarlierFile) {
  const ScratchDirectory directory({"ParetoFront"});
  const std::string name = legacy_file_names(3, 20, 1, 2).front;
  // The old text is the longer one, so a write that did not shorten the file would leave a tail
  // and fail the comparison.
  write_text_file(name, "old contents that are longer than the new front\n");
  EXPECT_TRUE(write_file_or_report(name, front_of({{12, 5}, {15, 3}})));
  EXPECT_EQ(read_text_file(name), "12\t5\t\n15\t3\t\n");
  EXPECT_EQ(diagnostics.problem_count, 0);
}

// Past a file-size limit the write fails (the signal it would raise is ignored, as the
// programs ignore it): the earlier front stays whole and no temporary file is left.
TEST_F(ResultFiles, AFrontThatCannotBeWrittenLeavesTheEarlierOneWhole) {
  const ScratchDirectory directory({"ParetoFront"});
  const std::string name = legacy_file_names(3, 20, 1, 2).front;
  write_text_file(name, "1\t2\t\n");
  // Three lines of 10 bytes make 30, against a limit of 10 below. The first line alone would fit,
  // so writing in place would leave a plausible but shortened front.
  const std::string front = front_of({{110000, 7}, {120000, 5}, {150000, 3}});
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // The default action of SIGXFSZ ends the process; ignored, the write returns an error that can
  // be reported.
  const auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
  // again afterwards.
  small.rlim_cur = 10;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string errors;
  bool written = false;
  {
    // In memory: a file, as gtest's capture uses, would meet the limit too.
    const CapturedStream captured(std::cerr);
    written = write_file_or_report(name, front);
    errors = captured.text();
  }
  // Both settings apply to the whole process, so they are put back before the first expectation,
  // whose output could otherwise meet the limit.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous_handler);
  EXPECT_FALSE(written);
  EXPECT_EQ(errors, name + ": cannot write: File too large\n");
  EXPECT_EQ(read_text_file(name), "1\t2\t\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("ParetoFront"),
                          std::filesystem::directory_iterator()),
            1);
}

// A front name that is a link to a file elsewhere: that file is replaced, the link stays, and
// the file keeps its permissions.
TEST_F(ResultFiles, AFrontNamedByALinkReplacesTheFileItPointsTo) {
  const ScratchDirectory directory({"ParetoFront", "elsewhere"});
  const std::string name = legacy_file_names(3, 20, 1, 2).front;
  write_text_file("elsewhere/front.dat", "old\n");
  // Owner-only access differs from what a new file usually gets, so a replacement that lost the
  // old permissions would show.
  std::filesystem::permissions("elsewhere/front.dat", std::filesystem::perms::owner_read |
                                                          std::filesystem::perms::owner_write);
  // A relative link target is resolved from the link's own folder, ParetoFront, hence the leading
  // "..".
  std::filesystem::create_symlink("../elsewhere/front.dat", name);
  EXPECT_TRUE(write_file_or_report(name, front_of({{15, 3}})));
  EXPECT_TRUE(std::filesystem::is_symlink(name));
  EXPECT_EQ(read_text_file("elsewhere/front.dat"), "15\t3\t\n");
  EXPECT_EQ(std::filesystem::status("elsewhere/front.dat").permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(ResultFiles, AppendTimeLogKeepsEarlierLines) {
  const ScratchDirectory directory({"TimeLOG"});
  const std::string name = legacy_file_names(3, 20, 1, 2).time_log;
  // The log does not exist yet, so the first append also has to create it.
  EXPECT_TRUE(append_time_log(name, 37.0));
  EXPECT_TRUE(append_time_log(name, 2.0));
  EXPECT_EQ(read_text_file(name), "37\n2\n");
  EXPECT_EQ(diagnostics.problem_count, 0);
}

TEST_F(ResultFiles, MissingDirectoryIsReportedAndCreatesNothing) {
  const ScratchDirectory directory;
  const RunFileNames names = legacy_file_names(3, 20, 1, 2);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(write_file_or_report(names.front, front_of({{15, 3}})));
  EXPECT_FALSE(append_time_log(names.time_log, 37.0));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "ParetoFront/flowshop_KARVO_F3_20_1.dat: cannot write: No such file or directory\n"
            "TimeLOG/KARVO_F3_202_LOG.dat: cannot write: No such file or directory\n");
  // Each failed write adds one to the count, in step with its one line on stderr.
  EXPECT_EQ(diagnostics.problem_count, 2);
  EXPECT_TRUE(std::filesystem::is_empty(directory.path()));
}

TEST_F(ResultFiles, FailedWriteIsReported) {
  // Every write to /dev/full fails for lack of space. Links put the device behind the ordinary
  // names, and the messages must give the name that was asked for, not the link's target.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
  const ScratchDirectory directory({"ParetoFront", "TimeLOG"});
  const std::string front = legacy_file_names(3, 20, 1, 2).front;
  const std::string log = legacy_file_names(3, 20, 1, 2).time_log;
  std::filesystem::create_symlink("/dev/full", front);
  std::filesystem::create_symlink("/dev/full", log);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(write_file_or_report(front, front_of({{15, 3}})));
  EXPECT_FALSE(append_time_log(log, 37.0));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "ParetoFront/flowshop_KARVO_F3_20_1.dat: cannot write: No space left on device\n"
            "TimeLOG/KARVO_F3_202_LOG.dat: cannot write: No space left on device\n");
  EXPECT_EQ(diagnostics.problem_count, 2);
}

}  // namespace

}  // namespace karvo
