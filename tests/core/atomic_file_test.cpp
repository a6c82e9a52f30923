/*
 * Checks file writes that other processes may watch or share: whole replacement, a temporary file
 * committed under its final name, and appends made in one write. The calls return an empty string
 * on success and the reason otherwise. Afterwards, entries counts what the directory holds, which
 * exposes a forgotten temporary file.
 */
#include "core/atomic_file.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/scratch_directory.hpp"

namespace karvo {

namespace {

namespace fs = std::filesystem;

std::size_t entries(const fs::path& directory) {
  return static_cast<std::size_t>(
      std::distance(fs::directory_iterator(directory), fs::directory_iterator()));
}

TEST(AtomicFile, ReplacesWholeAndLeavesNoTemporaryFile) {
  const ScratchDirectory directory;
  write_text_file("result.dat", "earlier contents, longer than the new ones\n");
  EXPECT_EQ(write_file_atomically("result.dat", "new\n"), "");
  EXPECT_EQ(read_text_file("result.dat"), "new\n");
  EXPECT_EQ(entries("."), 1u);
}

TEST(AtomicFile, WhatIsNoRegularFileIsWrittenInPlaceWithoutWaiting) {
  const ScratchDirectory directory;
  // This FIFO has no reader: an ordinary open for writing would block, while a non-blocking one
  // fails with ENXIO, the "No such device or address" expected here.
  ASSERT_EQ(::mkfifo("fifo", 0600), 0);
  EXPECT_EQ(write_file_atomically("fifo", "x"), "cannot write: No such device or address");
  EXPECT_TRUE(fs::is_fifo("fifo"));
  fs::create_symlink("/dev/full", "full");
  EXPECT_EQ(write_file_atomically("full", "x"), "cannot write: No space left on device");
  EXPECT_TRUE(fs::is_symlink("full"));
  fs::create_directory("folder");
  EXPECT_EQ(write_file_atomically("folder", "x"), "cannot write: Is a directory");
  EXPECT_EQ(write_file_atomically("missing/result.dat", "x"),
            "cannot write: No such file or directory");
  // fifo, full and folder remain; the failed writes added nothing.
  EXPECT_EQ(entries("."), 3u);
}

// Processes appending lines of 3000 bytes at once: every line arrives whole.
TEST(AtomicFile, LinesAppendedByManyProcessesNeverMix) {
  const ScratchDirectory directory;
  constexpr int processes = 8;
  constexpr int lines_each = 50;
  for (int p = 0; p < processes; ++p) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const std::string line = std::string(2999, static_cast<char>('a' + p)) + "\n";
      for (int i = 0; i < lines_each; ++i) {
        if (!append_in_one_write("log.dat", line).empty()) _exit(1);
      }
      // _exit ends the child without returning into the test runner or flushing buffers copied
      // from the parent.
      _exit(0);
    }
  }
  for (int p = 0; p < processes; ++p) {
    int status = 0;
    ::wait(&status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const std::string log = read_text_file("log.dat");
  ASSERT_EQ(log.size(), std::size_t{processes} * lines_each * 3000);
  // Each child writes its own letter, so a whole line is 2999 equal bytes and a line feed at start
  // + 2999; interleaved writes would break the run earlier.
  for (std::size_t start = 0; start < log.size(); start += 3000) {
    EXPECT_EQ(log.find_first_not_of(log[start], start), start + 2999) << "line at " << start;
  }
}

TEST(AtomicFile, ATemporaryFileIsCommittedUnderItsFinalName) {
  const ScratchDirectory directory;
  std::string temporary;
  ASSERT_EQ(create_temporary_beside("picture.svg", temporary), "");
  EXPECT_TRUE(temporary.starts_with("picture.svg.tmp.")) << temporary;
  write_text_file(temporary, "<svg/>");
  EXPECT_EQ(commit_temporary(temporary, "picture.svg"), "");
  EXPECT_EQ(read_text_file("picture.svg"), "<svg/>");
  EXPECT_EQ(entries("."), 1u);
  ASSERT_EQ(create_temporary_beside("picture.svg", temporary), "");
  // The commit into a missing directory fails, and the count of one below shows that the temporary
  // file is gone as well.
  EXPECT_EQ(commit_temporary(temporary, "missing/picture.svg"),
            "cannot write: No such file or directory");
  EXPECT_EQ(entries("."), 1u);
}

}  // namespace

}  // namespace karvo
