#include "core/child_process.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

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

// A child with a channel answers what it is sent while it lives, its pipes apart, and ends when
// its parent closes the channel.
TEST(ChildProcess, AChildWithAChannelAnswersUntilTheChannelEnds) {
  std::optional<ChildProcess> child = ChildProcess::run_with_channel({}, [](int channel) {
    char asked = 0;
    int answered = 0;
    while (::read(channel, &asked, 1) == 1) {
      const char answer = static_cast<char>(asked + 1);
      if (::write(channel, &answer, 1) != 1) return 1;
      ++answered;
    }
    std::cout << "answered " << answered << "\n";
    return 0;
  });
  ASSERT_TRUE(child.has_value());
  ASSERT_GE(child->channel(), 0);
  ChildProcess* const children[] = {&*child};
  for (const char asked : {'a', 'x'}) {
    ASSERT_EQ(::write(child->channel(), &asked, 1), 1);
    // wait_for_children comes back when the answer waits on the channel, long before its
    // timeout, and leaves the answer there.
    const auto start = std::chrono::steady_clock::now();
    wait_for_children(children, std::chrono::milliseconds(120000));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
    char answer = 0;
    ASSERT_EQ(::recv(child->channel(), &answer, 1, MSG_DONTWAIT), 1);
    EXPECT_EQ(answer, asked + 1);
  }
  child->close_channel();
  EXPECT_EQ(child->channel(), -1);
  while (!child->ended()) wait_for_children(children, std::chrono::milliseconds(1000));
  EXPECT_EQ(child->output(), "answered 2\n");
  EXPECT_EQ(child->exit_status(), 0);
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
