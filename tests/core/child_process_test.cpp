#include "core/child_process.hpp"

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <iostream>
#include <string>
#include <thread>

#include "tests/support/scratch_directory.hpp"

namespace karvo {

namespace {

TEST(ChildProcess, AProgramGetsItsArgumentsUnchangedAndGivesItsExitStatus) {
  const ScratchDirectory dir;
  const std::string shell = find_program("sh");
  ASSERT_FALSE(shell.empty());
  // The file name reaches the program as one argument, spaces and quotes included.
  const std::string name = "it's a \"name\"; with spaces";
  EXPECT_EQ(run_program(shell, {"sh", "-c", "echo made > \"$1\"; exit 3", "sh", name},
                        dir.path().string()),
            3);
  EXPECT_EQ(read_text_file(dir.path() / name), "made\n");
  EXPECT_EQ(run_program((dir.path() / "missing").string(), {"missing"}, dir.path().string()), 127);
  EXPECT_EQ(find_program("no-such-program-anywhere"), "");
}

TEST(ChildProcess, AFunctionInAChildGivesBothStreamsApartAndItsReturnValue) {
  std::optional<ChildProcess> child = ChildProcess::run({}, [] {
    std::cout << std::string(200000, 'o') << "\n";
    std::cerr << "a problem\n";
    return 7;
  });
  ASSERT_TRUE(child.has_value());
  ChildProcess* const children[] = {&*child};
  while (!child->ended()) wait_for_children(children, std::chrono::milliseconds(1000));
  EXPECT_EQ(child->output().size(), 200001u);
  EXPECT_EQ(child->errors(), "a problem\n");
  EXPECT_EQ(child->exit_status(), 7);
}

TEST(ChildProcess, OnePastItsTimeLimitIsStoppedWithWhatItStarted) {
  const ScratchDirectory dir;
  ChildSettings settings;
  settings.own_process_group = true;
  settings.errors_into_output = true;
  // The shell starts a second process in its group; stopping the group stops both.
  std::optional<ChildProcess> slow =
      ChildProcess::execute(settings, find_program("sh"),
                            {"sh", "-c", "echo started; sleep 60 & wait"}, dir.path().string());
  std::optional<ChildProcess> quick =
      ChildProcess::execute(settings, find_program("sh"), {"sh", "-c", "exit 0"}, ".");
  ASSERT_TRUE(slow && quick);
  ChildProcess* const both[] = {&*slow, &*quick};
  bool timed_out = true;
  // A limit no loaded machine reaches before the quick one ends; the time limits count from
  // each child's start, so the next wait stops the slow one at once.
  EXPECT_EQ(wait_for_one(both, std::chrono::seconds(20), timed_out), 1u);
  EXPECT_FALSE(timed_out);
  const auto start = std::chrono::steady_clock::now();
  ChildProcess* const left[] = {&*slow};
  EXPECT_EQ(wait_for_one(left, std::chrono::seconds(1), timed_out), 0u);
  EXPECT_TRUE(timed_out);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_FALSE(slow->exit_status().has_value());  // ended by a signal
  EXPECT_EQ(slow->output(), "started\n");
  // The group's other process is gone once it has been reaped.
  const auto gone_by = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (::kill(-slow->pid(), 0) == 0 && std::chrono::steady_clock::now() < gone_by) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_NE(::kill(-slow->pid(), 0), 0) << "the group's other process is still running";
}

TEST(ChildProcess, WhatAProgramSaidFitsOneLine) {
  struct Case {
    std::string output;
    std::string line;
  };
  const Case cases[] = {
      {"", ""},
      {"\n  \n", ""},
      {"  warning: x\n", "warning: x"},
      {"first\r\n\nsecond\nthird", "first (and 2 more lines)"},
      {std::string(300, 'a'), std::string(200, 'a')},
  };
  for (const Case& c : cases) EXPECT_EQ(said_in_one_line(c.output), c.line) << c.output;
}

}  // namespace

}  // namespace karvo
