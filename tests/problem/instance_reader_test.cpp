/*
 * Checks how a whitespace-separated text of integers becomes a FlowshopInstance: n*m processing
 * times, job by job, then n due dates. Parsing tests go through parsed, which runs parse_instance
 * on arrays sized beforehand and hands back its problem text, empty on success. Tests of load
 * write files into a scratch directory, since the names are relative, and also compare captured
 * stderr and diagnostics.problem_count. A text that breaks off keeps the values read so far, while
 * an instance beyond the arithmetic bound is zeroed whole.
 */
#include "problem/instance_reader.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "core/diagnostics.hpp"
#include "core/file_names.hpp"
#include "core/process_state.hpp"
#include "tests/support/scratch_directory.hpp"

namespace karvo {

namespace {

using Values = std::vector<std::int32_t>;

class InstanceReader : public ::testing::Test {
 protected:
  // Several tests expect an exact diagnostics.problem_count, which holds only if the count starts
  // from zero whatever test ran before.
  void SetUp() override { reset_process_state(); }

  // An instance of n jobs on m machines, sized as load sizes it, filled from `text`.
  static FlowshopInstance parsed(int n, int m, std::string_view text, std::string& problem) {
    FlowshopInstance instance;
    instance.job_count = n;
    instance.machine_count = m;
    instance.processing_times.assign(static_cast<std::size_t>(n) * m, 0);
    instance.due_dates.assign(n, 0);
    // parse_instance learns the expected number of values from the instance, so the counts and
    // arrays must be in place before the call; for 2 jobs on 3 machines it is 2*3 + 2 = 8.
    problem = parse_instance(text, instance);
    return instance;
  }

  // An instance of n jobs on m machines of zeros, sized as load sizes it.
  static FlowshopInstance sized(int n, int m) {
    std::string ignored;
    return parsed(n, m, "", ignored);
  }
};

// Two jobs on three machines: times (5, 3, 4) and (2, 6, 1), due dates 10 and 12.
const Values example_times{5, 3, 4, 2, 6, 1};
const Values example_due_dates{10, 12};

// Reading is over with the eighth value, so nothing behind it can be a problem: 99, garbage, or
// the .5 left over once 12.5 has yielded 12. The same leftovers earlier in the text do stop the
// reading, as the next test shows.
TEST_F(InstanceReader, ReadsAStreamOfIntegersWhateverTheLayout) {
  struct Case {
    const char* label;
    const char* text;
  };
  const Case cases[] = {
      {"one line", "5 3 4 2 6 1 10 12"},
      {"one number per line", "5\n3\n4\n2\n6\n1\n10\n12\n"},
      {"tabs, blank lines and a leading newline", "\n5\t3 4\n\n 2 6\t\t1\r\n10\n  12"},
      {"surplus numbers and text ignored", "5 3 4 2 6 1 10 12 99 -7 garbage 12.5"},
      {"a decimal point after the last number", "5 3 4 2 6 1 10 12.5"},
      {"explicit plus signs", "+5 3 4 +2 6 1 10 +12"},
  };
  for (const Case& c : cases) {
    std::string problem;
    const FlowshopInstance instance = parsed(2, 3, c.text, problem);
    EXPECT_EQ(problem, "") << c.label;
    EXPECT_EQ(instance.processing_times, example_times) << c.label;
    EXPECT_EQ(instance.due_dates, example_due_dates) << c.label;
  }
}

// A stop is final: in the first case valid numbers follow '.5', yet none is taken, which keeps
// later numbers from sliding into the wrong entries. The quoted part runs from the stopping byte
// to the next whitespace, so 10x counts 10 as the seventh value and quotes just 'x'.
TEST_F(InstanceReader, StopsForGoodAtTheFirstTokenThatIsNoInteger) {
  struct Case {
    const char* label;
    const char* text;
    Values times;
    Values due_dates;
    const char* problem;
  };
  const Case cases[] = {
      {"12.5 yields 12, then the point ends the reading",
       "5 3 12.5 2 6 1 10 12",
       {5, 3, 12, 0, 0, 0},
       {0, 0},
       "expected 8 integers, read 3 (stopped at '.5')"},
      {"a word",
       "5 3 4 2 x1 1 10 12",
       {5, 3, 4, 2, 0, 0},
       {0, 0},
       "expected 8 integers, read 4 (stopped at 'x1')"},
      {"a sign without digits",
       "5 3 4 2 6 1 - 12",
       {5, 3, 4, 2, 6, 1},
       {0, 0},
       "expected 8 integers, read 6 (stopped at '-')"},
      {"digits glued to a word",
       "5 3 4 2 6 1 10x 12",
       {5, 3, 4, 2, 6, 1},
       {10, 0},
       "expected 8 integers, read 7 (stopped at 'x')"},
  };
  for (const Case& c : cases) {
    std::string problem;
    const FlowshopInstance instance = parsed(2, 3, c.text, problem);
    EXPECT_EQ(problem, c.problem) << c.label;
    EXPECT_EQ(instance.processing_times, c.times) << c.label;
    EXPECT_EQ(instance.due_dates, c.due_dates) << c.label;
  }
}

TEST_F(InstanceReader, LeavesEntriesOfAShortFileAtZero) {
  std::string problem;
  const FlowshopInstance instance = parsed(2, 3, "5 3 4 2\n", problem);
  EXPECT_EQ(problem.rfind("expected 8 integers, read 4", 0), 0u) << problem;
  EXPECT_EQ(instance.processing_times, (Values{5, 3, 4, 2, 0, 0}));
  EXPECT_EQ(instance.due_dates, (Values{0, 0}));
}

TEST_F(InstanceReader, TakesNegativeTimesAndDueDatesAsTheyAre) {
  std::string problem;
  const FlowshopInstance instance = parsed(2, 3, "-5 3 4 2 -6 1 -10 0", problem);
  EXPECT_EQ(problem, "");
  EXPECT_EQ(instance.processing_times, (Values{-5, 3, 4, 2, -6, 1}));
  EXPECT_EQ(instance.due_dates, (Values{-10, 0}));
}

TEST_F(InstanceReader, RejectsAValueBeyondThirtyTwoBits) {
  // 2^31 and -2^31 - 1 lie just outside the 32-bit range, and the third value is beyond 64 bits
  // too. Each must stop the reading, not be wrapped or clamped into an entry.
  for (const char* value : {"2147483648", "-2147483649", "99999999999999999999999"}) {
    std::string problem;
    const FlowshopInstance instance =
        parsed(2, 3, std::string("5 3 ") + value + " 2 6 1 10 12", problem);
    EXPECT_NE(problem.find("expected 8 integers, read 2"), std::string::npos) << problem;
    EXPECT_NE(problem.find(value), std::string::npos) << problem;
    EXPECT_EQ(instance.processing_times, (Values{5, 3, 0, 0, 0, 0})) << value;
  }
}

TEST_F(InstanceReader, RejectsTimesThatCouldOverflowThirtyTwoBitArithmetic) {
  // The bound is 2^30 - 1 for the sum of absolute processing times plus the largest absolute
  // due date. Here the times add up to 1073741818 and the largest due date makes up the rest.
  struct Case {
    const char* text;
    bool sound;
  };
  // The rest is 1073741823 - 1073741818 = 5, so a largest absolute due date of 5 passes and 6 does
  // not, whether written 6 or -6. The value -2147483648 fits in 32 bits but its absolute value
  // does not, so the check has to form magnitudes in a wider type.
  const Case cases[] = {
      {"1073741813 1 1 1 1 1 5 -3", true},   {"1073741813 1 1 1 1 1 6 -3", false},
      {"1073741813 1 1 1 1 1 3 -6", false},  {"-1073741813 1 1 1 -1 1 5 3", true},
      {"-1073741813 1 1 1 -1 1 5 6", false}, {"2147483647 1 1 1 1 1 0 0", false},
      {"-2147483648 1 1 1 1 1 0 0", false},  {"1 1 1 1 1 1 0 -2147483648", false},
  };
  for (const Case& c : cases) {
    std::string problem;
    const FlowshopInstance instance = parsed(2, 3, c.text, problem);
    EXPECT_EQ(problem.empty(), c.sound) << c.text << ": " << problem;
    if (!c.sound) {
      EXPECT_EQ(instance.processing_times, (Values{0, 0, 0, 0, 0, 0})) << c.text;
      EXPECT_EQ(instance.due_dates, (Values{0, 0})) << c.text;
    }
  }
}

// The machine count in the name is fixed text, which is why tests below write a file named
// 20machine and load it with 3 machines: the caller's count decides how the numbers are split, not
// the name.
TEST_F(InstanceReader, NamesTheFileAfterTheJobCountOnly) {
  EXPECT_EQ(instance_file_name(20), "instances/20job20machine_instance.dat");
  EXPECT_EQ(instance_file_name(80), "instances/80job20machine_instance.dat");
  EXPECT_EQ(instance_file_name(2), "instances/2job20machine_instance.dat");
}

TEST_F(InstanceReader, LoadReadsTheInstanceOfTheJobCount) {
  // The directory object must outlive the load: the file name is relative, and the instances
  // folder it leads to belongs to this directory.
  const ScratchDirectory directory({"instances"});
  write_text_file("instances/2job20machine_instance.dat", "5 3 4\n2 6 1\n10 12\n");
  FlowshopInstance instance;
  testing::internal::CaptureStderr();
  EXPECT_TRUE(instance.load(2, 3));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(instance.job_count, 2);
  EXPECT_EQ(instance.machine_count, 3);
  EXPECT_EQ(instance.processing_times, example_times);
  EXPECT_EQ(instance.due_dates, example_due_dates);
  EXPECT_EQ(diagnostics.problem_count, 0);
}

// load sets the counts and sizes the arrays even if the file cannot be opened, so a caller finds
// 7*20 = 140 zero times and 7 zero due dates, not the state from before the call.
TEST_F(InstanceReader, LoadReportsAMissingFileAndLeavesEveryEntryAtZero) {
  const ScratchDirectory directory({"instances"});
  FlowshopInstance instance;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(instance.load(7, 20));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "instances/7job20machine_instance.dat: cannot open: No such file or directory\n");
  EXPECT_EQ(instance.job_count, 7);
  EXPECT_EQ(instance.machine_count, 20);
  EXPECT_EQ(instance.processing_times, Values(7 * 20, 0));
  EXPECT_EQ(instance.due_dates, Values(7, 0));
  EXPECT_EQ(diagnostics.problem_count, 1);
}

TEST_F(InstanceReader, LoadReportsAShortOrMalformedFileInOneLine) {
  struct Case {
    const char* text;
    const char* message;
    Values due_dates;
  };
  // Both texts break off after the six processing times, so only the due dates differ. The first
  // message has no newline at its end because the wording after the count is left open; the second
  // fixes the whole line.
  const Case cases[] = {
      {"5 3 4 2 6 1 10",
       "instances/2job20machine_instance.dat: expected 8 integers, read 7",
       {10, 0}},
      {"5 3 4 2 6 1 x1 12",
       "instances/2job20machine_instance.dat: expected 8 integers, read 6 (stopped at 'x1')\n",
       {0, 0}},
  };
  for (const Case& c : cases) {
    // SetUp runs once per test, not per case, so the count has to be cleared here for each case to
    // see exactly 1.
    diagnostics = Diagnostics{};
    const ScratchDirectory directory({"instances"});
    write_text_file("instances/2job20machine_instance.dat", c.text);
    FlowshopInstance instance;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(instance.load(2, 3));
    const std::string reported = testing::internal::GetCapturedStderr();
    EXPECT_EQ(reported.rfind(c.message, 0), 0u) << reported;
    EXPECT_EQ(std::count(reported.begin(), reported.end(), '\n'), 1) << reported;
    EXPECT_EQ(instance.processing_times, example_times) << c.text;
    EXPECT_EQ(instance.due_dates, c.due_dates) << c.text;
    EXPECT_EQ(diagnostics.problem_count, 1) << c.text;
  }
}

// Each refused at once: a plain open of a FIFO would wait for a writer, /dev/zero never ends,
// a directory reads as nothing, and reading a process's own memory at address 0 fails.
TEST_F(InstanceReader, ReadInstanceValuesRefusesWhatIsNoRegularFileAndReportsReadErrors) {
  const ScratchDirectory directory;
  ASSERT_EQ(::mkfifo("fifo", 0600), 0);
  std::filesystem::create_directory("folder");
  // The link is followed to a file that passes as regular, so this case gets beyond opening and
  // yields the "cannot read" message; the other paths fail earlier.
  std::filesystem::create_symlink("/proc/self/mem", "memory");
  const struct {
    const char* path;
    const char* problem;
  } cases[] = {
      {"fifo", "cannot open: a FIFO, not a regular file"},
      {"folder", "cannot open: a directory, not a regular file"},
      {"/dev/zero", "cannot open: a device, not a regular file"},
      {"memory", "cannot read: Input/output error"},
      {"missing", "cannot open: No such file or directory"},
  };
  for (const auto& c : cases) {
    FlowshopInstance instance = sized(2, 3);
    EXPECT_EQ(read_instance_values(c.path, instance), c.problem) << c.path;
    EXPECT_EQ(instance.processing_times, Values(6, 0)) << c.path;
  }
}

// The reader looks at the bytes once, up to the last value it needs: what follows, however
// much, is never read.
TEST_F(InstanceReader, ReadsNoFurtherThanTheLastValueItNeeds) {
  const ScratchDirectory directory;
  write_text_file("big.dat", "5 3 4\n2 6 1\n10 12\n");
  // The added part reads as zero bytes; a reader that loaded the whole file first would need a
  // terabyte of memory. The shift is done in std::uintmax_t because 2^40 does not fit in a 32-bit
  // int.
  std::filesystem::resize_file("big.dat", std::uintmax_t{1} << 40);  // sparse: a terabyte
  FlowshopInstance instance = sized(2, 3);
  EXPECT_EQ(read_instance_values("big.dat", instance), "");
  EXPECT_EQ(instance.processing_times, example_times);
  EXPECT_EQ(instance.due_dates, example_due_dates);
}

TEST_F(InstanceReader, ShowsControlBytesOfTheStoppingTokenEscaped) {
  const ScratchDirectory directory({"instances"});
  // The hex escape ends before '[', which is no hex digit, so the file holds the byte 0x1b
  // followed by [2J. Printed raw, this sequence clears a terminal; the report must spell the byte
  // out in visible characters.
  write_text_file("instances/2job20machine_instance.dat", "5 3 4 2 6 1 \x1b[2J 12\n");
  FlowshopInstance instance;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(instance.load(2, 3));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "instances/2job20machine_instance.dat: expected 8 integers, read 6 (stopped at "
            "'\\x1b[2J')\n");
}

TEST_F(InstanceReader, LoadReportsAnInstanceTooLargeAndZeroesIt) {
  const ScratchDirectory directory({"instances"});
  // 1073741824 is 2^30, one above the bound: it parses as a 32-bit value and is refused afterwards
  // by the size check.
  write_text_file("instances/2job20machine_instance.dat", "1073741824 0 0 0 0 0 0 0");
  FlowshopInstance instance;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(instance.load(2, 3));
  const std::string reported = testing::internal::GetCapturedStderr();
  EXPECT_EQ(reported.rfind("instances/2job20machine_instance.dat: ", 0), 0u) << reported;
  EXPECT_EQ(std::count(reported.begin(), reported.end(), '\n'), 1) << reported;
  EXPECT_EQ(instance.processing_times, Values(6, 0));
  EXPECT_EQ(diagnostics.problem_count, 1);
}

TEST_F(InstanceReader, ReloadWithAnotherJobCountReplacesArraysAndCounts) {
  const ScratchDirectory directory({"instances"});
  write_text_file("instances/2job20machine_instance.dat", "5 3 4 2 6 1 10 12");
  write_text_file("instances/3job20machine_instance.dat", "1 2 3 4 5 6 7 8 9 10 11 12");
  FlowshopInstance instance;
  ASSERT_TRUE(instance.load(2, 3));
  ASSERT_TRUE(instance.load(3, 3));
  EXPECT_EQ(instance.job_count, 3);
  EXPECT_EQ(instance.processing_times, (Values{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(instance.due_dates, (Values{10, 11, 12}));

  // Going back to the smaller instance shows that the arrays shrink again, from 9 times and 3 due
  // dates to 6 and 2, with nothing left of the larger one.
  ASSERT_TRUE(instance.load(2, 3));
  EXPECT_EQ(instance.job_count, 2);
  EXPECT_EQ(instance.machine_count, 3);
  EXPECT_EQ(instance.processing_times, example_times);
  EXPECT_EQ(instance.due_dates, example_due_dates);
}

// Equal data pointers mean that publish does not copy the arrays: the published data is valid only
// while the instance lives and its arrays are not reallocated.
TEST_F(InstanceReader, PublishRefersToTheArraysOfTheInstance) {
  std::string problem;
  const FlowshopInstance instance = parsed(2, 3, "5 3 4 2 6 1 10 12", problem);
  publish(instance);
  EXPECT_EQ(problem_data.processing_times.data(), instance.processing_times.data());
  EXPECT_EQ(problem_data.processing_times.size(), 6u);
  EXPECT_EQ(problem_data.due_dates.data(), instance.due_dates.data());
  EXPECT_EQ(problem_data.due_dates.size(), 2u);
}

// Taillard's ta021 (20 jobs, 20 machines, time seed 479340445), as shipped with the project.
TEST_F(InstanceReader, ShippedTwentyJobInstanceIsTaillardsTa021) {
  const WorkingDirectory shipped(std::filesystem::path(KARVO_SOURCE_DIR) / "experiment");
  FlowshopInstance instance;
  testing::internal::CaptureStderr();
  const bool sound = instance.load(20, 20);
  const std::string reported = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(sound) << reported;

  const Values first_job(instance.processing_times.begin(), instance.processing_times.begin() + 20);
  EXPECT_EQ(first_job,
            (Values{50, 78, 36, 85, 9, 75, 46, 73, 71, 7, 49, 3, 60, 12, 75, 31, 70, 20, 88, 9}));
  // Taillard's generator draws every time from 1..99.
  for (const std::int32_t p : instance.processing_times) {
    ASSERT_GE(p, 1);
    ASSERT_LE(p, 99);
  }
  // Due dates are trunc(P_j (1 + 3r)) with r in [0, 1): from P_j up to below 4 P_j.
  for (int j = 0; j < 20; ++j) {
    const auto row = instance.processing_times.begin() + j * 20;
    // For job 0 the total is 947, so its due date must lie from 947 up to 3787.
    const std::int32_t total = std::accumulate(row, row + 20, 0);
    EXPECT_GE(instance.due_dates[j], total) << "job " << j;
    EXPECT_LT(instance.due_dates[j], 4 * total) << "job " << j;
  }
}

}  // namespace

}  // namespace karvo
