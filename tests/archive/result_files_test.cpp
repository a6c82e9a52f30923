/*
 * Checks how an archive becomes text and files: the layout of a front, the names of fronts and
 * time logs, and what a failed write leaves behind. The formatting tests write to a string stream;
 * the file tests build a name, fill an archive with offer_all and hand both to write_front, or add
 * seconds with append_time_log. A front replaces the earlier contents, while a time log grows.
 */
#include "archive/result_files.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>

#include "core/file_names.hpp"
#include "tests/archive/archive_test_support.hpp"
#include "tests/support/captured_stream.hpp"
#include "tests/support/scratch_directory.hpp"

namespace karvo {

namespace {

using ResultFiles = ArchiveTest;

TEST_F(ResultFiles, FrontHasOneLinePerMemberNewestFirstWithATabAfterEveryValue) {
  NondominatedArchive archive;
  // None of the three points dominates another, so all stay in the archive; offered as 2400, 2350,
  // -3, they come out in reverse order.
  offer_all(archive, {{2400, 0}, {2350, 117}, {-3, 2048}});
  std::ostringstream out;
  format_front(out, archive);
  EXPECT_EQ(out.str(), "-3\t2048\t\n2350\t117\t\n2400\t0\t\n");
}

TEST_F(ResultFiles, FrontWritesObjectiveCountValuesPerLine) {
  settings.preset.objective_count = 3;
  NondominatedArchive archive;
  auto x = schedule({7, 8});
  // The third value is set by hand before the schedule is offered; a line that stopped at two
  // values would lack the 9.
  x->objectives[2] = 9;
  update_archive(*x, archive);
  std::ostringstream out;
  format_front(out, archive);
  EXPECT_EQ(out.str(), "7\t8\t9\t\n");
}

TEST_F(ResultFiles, EmptyArchiveGivesAnEmptyFront) {
  const NondominatedArchive archive;
  std::ostringstream out;
  format_front(out, archive);
  EXPECT_EQ(out.str(), "");
}

TEST_F(ResultFiles, FileNamesCarryTheirFieldsInOrder) {
  EXPECT_EQ(front_file_name(3, 20, 1), "ParetoFront/flowshop_KARVO_F3_20_1.dat");
  EXPECT_EQ(front_file_name(3, 80, 1), "ParetoFront/flowshop_KARVO_F3_80_1.dat");
  EXPECT_EQ(front_file_name(1, 40, 12), "ParetoFront/flowshop_KARVO_F1_40_12.dat");
  // The second and third numbers stand side by side here, 40 and 2 giving 402, while a front name
  // puts an underscore between them.
  EXPECT_EQ(time_log_name(3, 40, 2), "TimeLOG/KARVO_F3_402_LOG.dat");
  EXPECT_EQ(time_log_name(3, 20, 2), "TimeLOG/KARVO_F3_202_LOG.dat");
  EXPECT_EQ(time_log_name(2, 100, 4), "TimeLOG/KARVO_F2_1004_LOG.dat");
}

TEST_F(ResultFiles, TimeLogLineUsesTheDefaultStreamFormatting) {
  struct Case {
    double seconds;
    const char* line;
  };
  // Default stream output keeps six significant digits and drops trailing zeros: 37.0 prints as
  // 37, and 1234567 needs seven digits, so it turns into 1.23457e+06.
  const Case cases[] = {
      {37.0, "37\n"},
      {0.0, "0\n"},
      {3600.0, "3600\n"},
      {2.5, "2.5\n"},
      {1234567.0, "1.23457e+06\n"},
  };
  for (const Case& c : cases) {
    std::ostringstream out;
    format_time_log_line(out, c.seconds);
    EXPECT_EQ(out.str(), c.line) << c.seconds;
  }
}

TEST_F(ResultFiles, WriteFrontReplacesAnEarlierFile) {
  const ScratchDirectory directory({"ParetoFront"});
  const std::string name = front_file_name(3, 20, 1);
  // The old text is longer than the 12 bytes of the new front, so overwriting without truncation
  // would leave a visible tail.
  write_text_file(name, "old contents that are longer than the new front\n");
  NondominatedArchive archive;
  offer_all(archive, {{15, 3}, {12, 5}});
  EXPECT_TRUE(write_front(archive, name));
  EXPECT_EQ(read_text_file(name), "12\t5\t\n15\t3\t\n");
  EXPECT_EQ(diagnostics.problem_count, 0);
}

// Past a file-size limit the write fails (the signal it would raise is ignored, as the
// programs ignore it): the earlier front stays whole and no temporary file is left.
TEST_F(ResultFiles, AFrontThatCannotBeWrittenLeavesTheEarlierOneWhole) {
  const ScratchDirectory directory({"ParetoFront"});
  const std::string name = front_file_name(3, 20, 1);
  write_text_file(name, "1\t2\t\n");
  NondominatedArchive archive;
  // Each point takes a line of 10 bytes, as in 110000, tab, 7, tab, line feed, so the front needs
  // 30 bytes against the limit of 10 set below.
  offer_all(archive, {{150000, 3}, {120000, 5}, {110000, 7}});
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // The default action of SIGXFSZ ends the process; with the signal ignored, the write fails with
  // EFBIG instead.
  const auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 10;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string errors;
  bool written = false;
  {
    // In memory: a file, as gtest's capture uses, would meet the limit too.
    const CapturedStream captured(std::cerr);
    written = write_front(archive, name);
    errors = captured.text();
  }
  // Limit and signal handling belong to the whole process, so both go back before the checks,
  // whose failure output may go to a file.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous_handler);
  EXPECT_FALSE(written);
  EXPECT_EQ(errors, name + ": cannot write: File too large\n");
  EXPECT_EQ(read_text_file(name), "1\t2\t\n");
  // One entry means the earlier front alone; a leftover temporary file would make it two.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("ParetoFront"),
                          std::filesystem::directory_iterator()),
            1);
}

// A front name that is a link to a file elsewhere: that file is replaced, the link stays, and
// the file keeps its permissions.
TEST_F(ResultFiles, AFrontNamedByALinkReplacesTheFileItPointsTo) {
  const ScratchDirectory directory({"ParetoFront", "elsewhere"});
  const std::string name = front_file_name(3, 20, 1);
  write_text_file("elsewhere/front.dat", "old\n");
  // Owner-only access differs from what a new file gets under a common umask such as 022, so
  // default permissions would show.
  std::filesystem::permissions("elsewhere/front.dat", std::filesystem::perms::owner_read |
                                                          std::filesystem::perms::owner_write);
  // A relative link target is resolved from the link's own directory, ParetoFront, hence the
  // leading "..".
  std::filesystem::create_symlink("../elsewhere/front.dat", name);
  NondominatedArchive archive;
  offer_all(archive, {{15, 3}});
  EXPECT_TRUE(write_front(archive, name));
  EXPECT_TRUE(std::filesystem::is_symlink(name));
  EXPECT_EQ(read_text_file("elsewhere/front.dat"), "15\t3\t\n");
  EXPECT_EQ(std::filesystem::status("elsewhere/front.dat").permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(ResultFiles, AppendTimeLogKeepsEarlierLines) {
  const ScratchDirectory directory({"TimeLOG"});
  const std::string name = time_log_name(3, 20, 2);
  // The file does not exist yet, so the first call has to create it and the second has to add to
  // its end.
  EXPECT_TRUE(append_time_log(name, 37.0));
  EXPECT_TRUE(append_time_log(name, 2.0));
  EXPECT_EQ(read_text_file(name), "37\n2\n");
  EXPECT_EQ(diagnostics.problem_count, 0);
}

TEST_F(ResultFiles, MissingDirectoryIsReportedAndCreatesNothing) {
  const ScratchDirectory directory;
  NondominatedArchive archive;
  offer_all(archive, {{15, 3}});
  testing::internal::CaptureStderr();
  EXPECT_FALSE(write_front(archive, front_file_name(3, 20, 1)));
  EXPECT_FALSE(append_time_log(time_log_name(3, 20, 2), 37.0));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "ParetoFront/flowshop_KARVO_F3_20_1.dat: cannot write: No such file or directory\n"
            "TimeLOG/KARVO_F3_202_LOG.dat: cannot write: No such file or directory\n");
  EXPECT_EQ(diagnostics.problem_count, 2);
  EXPECT_TRUE(std::filesystem::is_empty(directory.path()));
}

TEST_F(ResultFiles, FailedWriteIsReported) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
  const ScratchDirectory directory({"ParetoFront", "TimeLOG"});
  const std::string front = front_file_name(3, 20, 1);
  const std::string log = time_log_name(3, 20, 2);
  // Opening /dev/full succeeds and writing to it fails with ENOSPC, so the failure comes after the
  // open, unlike with a missing directory.
  std::filesystem::create_symlink("/dev/full", front);
  std::filesystem::create_symlink("/dev/full", log);
  NondominatedArchive archive;
  offer_all(archive, {{15, 3}});
  testing::internal::CaptureStderr();
  EXPECT_FALSE(write_front(archive, front));
  EXPECT_FALSE(append_time_log(log, 37.0));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "ParetoFront/flowshop_KARVO_F3_20_1.dat: cannot write: No space left on device\n"
            "TimeLOG/KARVO_F3_202_LOG.dat: cannot write: No space left on device\n");
  EXPECT_EQ(diagnostics.problem_count, 2);
}

}  // namespace

}  // namespace karvo
