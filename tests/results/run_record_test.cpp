/*
 * Checks that a run's record survives the trip to text and back, both as a row of a table and as a
 * file of its own, and that it can tell whether the run's result files have changed. Most tests
 * start from a_record and alter a copy or its row text. parse_run_table returns the rows it could
 * read and adds the others to a list of problems, so the tests look at both. The last test makes
 * the same round trip for schedule lines.
 */
#include "results/run_record.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "results/results_paths.hpp"
#include "results/schedule_file.hpp"
#include "tests/support/scratch_directory.hpp"

namespace karvo {

namespace {

// The front and schedules entries are made from a name and the full contents. The test of damaged
// files writes those same contents to disk, so the texts in both places have to change together.
RunRecord a_record() {
  RunRecord record;
  record.run = 7;
  record.instance = "ta021";
  record.jobs = 20;
  record.machines = 20;
  record.fun_type = 3;
  record.population = 100;
  record.replication = 2;
  record.run_seed = 123456;
  // This is above 2147483647, so a reader that used a signed 32-bit type could not bring it back.
  record.rand15_state = 4000000000u;
  record.evaluations = 100000;
  record.last_generation = 999;
  record.wall_seconds = 1.25;
  record.points = 2;
  record.best[0] = 2300;
  record.best[1] = 0;
  record.front = run_file_of("ta021_F3_P100_R2.dat", "2300\t10\t\n2310\t0\t\n");
  record.schedules = run_file_of("ta021_F3_P100_R2.schedules", "2300\t10\t1 2\n2310\t0\t2 1\n");
  return record;
}

TEST(RunRecord, ARecordReadsBackAsItWasWritten) {
  const RunRecord record = a_record();
  std::vector<RunTableProblem> problems;
  const std::vector<RunRecord> rows = parse_run_table(run_table_text({record, record}), problems);
  // The message is evaluated only when the assertion fails, so front() is not called on an empty
  // list.
  ASSERT_TRUE(problems.empty()) << problems.front().what;
  ASSERT_EQ(rows.size(), 2u);
  // Comparing the row texts compares every written column at once.
  EXPECT_EQ(run_table_row(rows[1]), run_table_row(record));
  EXPECT_EQ(rows[1].front, record.front);
  // Lines count from 1 and include the header: the header is 1, the first row 2 and the second row
  // 3.
  EXPECT_EQ(rows[1].line, 3);
  EXPECT_EQ(rows[1].format, run_record_format);
}

// A timed run's counts, and its problems, are lines of its own record file after its row, read
// back with it; a record without counts (a counted run's, or one written before timed runs kept
// counts) has no such line, and its row and table are those of every earlier record.
TEST(RunRecord, ARecordFileKeepsATimedRunsCountsOnALineOfTheirOwn) {
  TemporaryDirectory scratch;
  const std::string results = scratch.path().string();
  std::filesystem::create_directories(records_folder(results));
  RunRecord counted = a_record();
  RunRecord timed = a_record();
  timed.front = run_file_of("ta021_EIG_R2.dat", "2300\t10\t\n");
  // The last count is the largest signed 32-bit value, to check that the upper end is read back
  // intact.
  timed.timed_counts = {363688, 819576, 2562272, 2147483647};
  timed.problems = 1;
  for (const RunRecord& record : {counted, timed}) {
    ASSERT_TRUE(write_run_record(results, record));
    const RecordLookup found = read_run_record(results, record.front.name, record.run);
    // The record is optional: the assertion stops the test before it is dereferenced and shows the
    // reader's own explanation.
    ASSERT_TRUE(found.record) << found.problem;
    EXPECT_EQ(found.record->timed_counts, record.timed_counts);
    EXPECT_EQ(found.record->problems, record.problems);
    EXPECT_EQ(run_table_row(*found.record), run_table_row(record));
  }
  EXPECT_EQ(run_record_text(counted), run_table_header() + run_table_row(counted));
  // After the row, each extra line is a name, a comma and a value. The four counts form one value,
  // separated by spaces, and the problems line follows them.
  EXPECT_EQ(run_record_text(timed), run_table_header() + run_table_row(timed) +
                                        "timed_counts,363688 819576 2562272 2147483647\n"
                                        "problems,1\n");
}

// Columns are found by name: the tables of format 1, and tables written on other systems (a
// byte-order mark, CRLF line ends, columns in another order), read as they stand.
TEST(RunRecord, TablesOfTheFirstFormatAndOfOtherSystemsAreRead) {
  const std::string first_format =
      "run,instance,jobs,machines,fun_type,population,replication,run_seed,rand15_state,"
      "evaluations,last_generation,wall_seconds,front_file,points,best_makespan,best_tardiness\n"
      "1,ta021,20,20,1,100,1,1001,7,100000,301,1.510,ta021_F1_P100_R1.dat,9,2425,32\n";
  // The mark sits directly before the first column name, so a reader that kept it would not find
  // the column 'run'.
  std::string windows = "\xEF\xBB\xBF" + first_format;
  for (std::size_t at; (at = windows.find("\n")) != std::string::npos && windows[at - 1] != '\r';) {
    windows.replace(at, 1, "\r\n");
  }
  // Here instance and run change places, front_file moves forward and an unknown column is added
  // at the end. The unknown column must be passed over without a problem.
  const std::string reordered =
      "instance,run,front_file,jobs,machines,fun_type,population,replication,run_seed,"
      "rand15_state,evaluations,last_generation,wall_seconds,points,best_makespan,"
      "best_tardiness,a_later_column\n"
      "ta021,1,ta021_F1_P100_R1.dat,20,20,1,100,1,1001,7,100000,301,1.510,9,2425,32,x\n";
  for (const std::string& text : {first_format, windows, reordered}) {
    std::vector<RunTableProblem> problems;
    const std::vector<RunRecord> rows = parse_run_table(text, problems);
    ASSERT_TRUE(problems.empty()) << problems.front().what << "\n" << text;
    ASSERT_EQ(rows.size(), 1u);
    // These headers have 16 columns and none that gives a format; such rows count as format 1.
    EXPECT_EQ(rows[0].format, 1);
    EXPECT_EQ(rows[0].front.name, "ta021_F1_P100_R1.dat");
    EXPECT_EQ(rows[0].best[1], 32);
  }
}

TEST(RunRecord, EachRowThatCannotBeReadIsOneProblemAtItsLine) {
  const std::string header = run_table_header();
  std::string good = run_table_row(a_record());
  std::string bad_number = good;
  // The pattern covers the jobs and machines fields together. "2x" starts with a digit, so a
  // parser that stopped at the first bad character would wrongly take it as 2.
  bad_number.replace(bad_number.find(",20,20,"), 7, ",2x,20,");
  // Returns a changed copy of the good row. The text in from has to occur in it, since replace
  // throws for a position that was not found; its commas tie the match to a whole field, so
  // ",ta021," does not hit the file names.
  const auto with = [&](const std::string& from, const std::string& to) {
    std::string row = good;
    row.replace(row.find(from), from.size(), to);
    return row;
  };
  const std::string names = " (1 to 64 letters, digits, '_', '-' or '.'); the row is left out";
  const std::string paths =
      " (names of 1 to 255 letters, digits, '_', '-' or '.', separated by '/'); the row is left "
      "out";
  struct Case {
    std::string text;
    RunTableProblem problem;
  };
  const Case cases[] = {
      {"", {1, "no header line"}},
      {"run,instance\n1,ta021\n", {1, "no column 'jobs'"}},
      {header + "1,2\n", {2, "expected 28 fields, found 2"}},
      {header + bad_number, {2, "'2x' is not a value of column 'jobs'; the row is left out"}},
      // Names that become parts of paths follow the one rule.
      {header + with(",ta021,", ",../../x,"),
       {2, "'../../x' is not a value of column 'instance'" + names}},
      {header + with(",ta021,", ",ta 021,"),
       {2, "'ta 021' is not a value of column 'instance'" + names}},
      {header + with(",ta021_F3_P100_R2.dat,", ",/tmp/ta021_F3_P100_R2.dat,"),
       {2, "'/tmp/ta021_F3_P100_R2.dat' is not a value of column 'front_file'" + paths}},
      {header + with(",ta021_F3_P100_R2.schedules,", ",sub/../../x.schedules,"),
       {2, "'sub/../../x.schedules' is not a value of column 'schedules_file'" + paths}},
      {header + good.substr(0, good.size() - 1), {2, "truncated (no line end), row left out"}},
  };
  for (const Case& c : cases) {
    std::vector<RunTableProblem> problems;
    const std::vector<RunRecord> rows = parse_run_table(c.text, problems);
    EXPECT_TRUE(rows.empty()) << c.text;
    ASSERT_EQ(problems.size(), 1u) << c.text;
    EXPECT_EQ(problems[0].line, c.problem.line) << c.text;
    EXPECT_EQ(problems[0].what, c.problem.what) << c.text;
  }
}

// A record knows the size and checksum of every file of its run: a file emptied, cut short,
// swapped for another run's, replaced by a directory or a link to /dev/null, or deleted is not
// the run's any more. Names and sizes alone show each of these but a file of the same size, and
// say what they show in the same words.
TEST(RunRecord, FilesThatAreNotAsTheRunLeftThemAreNamed) {
  const ScratchDirectory scratch;
  const RunRecord record = a_record();
  // Puts the folder back before each damage. Everything is removed first because an earlier damage
  // may have left a directory or a link at the front's name, and writing to that would not make a
  // regular file.
  const auto restore = [&] {
    std::filesystem::remove_all("r");
    std::filesystem::create_directories("r");
    write_text_file("r/ta021_F3_P100_R2.dat", "2300\t10\t\n2310\t0\t\n");
    write_text_file("r/ta021_F3_P100_R2.schedules", "2300\t10\t1 2\n2310\t0\t2 1\n");
  };
  restore();
  EXPECT_EQ(check_run_files("r", record), "");
  EXPECT_EQ(check_run_files("r", record, FileCheck::sizes), "");
  struct Damage {
    const char* what;
    // A plain function pointer takes only lambdas that capture nothing, so each one spells out its
    // paths.
    void (*make)();
    // False only where the length is kept: changing 2300 to 2301 needs the checksum to be seen, so
    // the check by sizes returns an empty string.
    bool size_shows;
  };
  const Damage damages[] = {
      {"emptied", [] { write_text_file("r/ta021_F3_P100_R2.dat", ""); }, true},
      {"cut short", [] { write_text_file("r/ta021_F3_P100_R2.dat", "2300\t10\t\n"); }, true},
      {"another run's of the same size",
       [] { write_text_file("r/ta021_F3_P100_R2.dat", "2301\t10\t\n2310\t0\t\n"); }, false},
      {"a directory",
       [] {
         std::filesystem::remove("r/ta021_F3_P100_R2.dat");
         std::filesystem::create_directory("r/ta021_F3_P100_R2.dat");
       },
       true},
      {"a link to /dev/null",
       [] {
         std::filesystem::remove("r/ta021_F3_P100_R2.dat");
         std::filesystem::create_symlink("/dev/null", "r/ta021_F3_P100_R2.dat");
       },
       true},
      {"schedules deleted", [] { std::filesystem::remove("r/ta021_F3_P100_R2.schedules"); }, true},
  };
  for (const Damage& damage : damages) {
    restore();
    damage.make();
    const std::string problem = check_run_files("r", record);
    // A result of 0 means the message starts with this text. The prefix stops at the dot, so it
    // fits both the front and the schedules file.
    EXPECT_EQ(problem.rfind("r/ta021_F3_P100_R2.", 0), 0u) << damage.what << ": " << problem;
    EXPECT_EQ(check_run_files("r", record, FileCheck::sizes), damage.size_shows ? problem : "")
        << damage.what;
  }
}

// The vectors given to append_schedule_line count from zero and the text from one: {2, 0, 1} is
// written as "3 1 2". parse_schedules keeps the numbers of the text, so its result cannot go back
// to the writer without subtracting one.
TEST(ScheduleFile, SchedulesReadBackNumberedFromOne) {
  std::string text;
  const std::vector<std::int32_t> first{2, 0, 1};
  const std::vector<std::int32_t> second{0, 1, 2};
  append_schedule_line(text, 90, 7, first);
  append_schedule_line(text, 95, 0, second);
  EXPECT_EQ(text, "90\t7\t3 1 2\n95\t0\t1 2 3\n");
  std::vector<Schedule> schedules;
  ASSERT_EQ(parse_schedules(text, schedules), "");
  EXPECT_EQ(schedules, (std::vector<Schedule>{{90, 7, {3, 1, 2}}, {95, 0, {1, 2, 3}}}));
  // Spaces, a CRLF end and a blank line are accepted too. The size of 1 shows that the two
  // schedules from the earlier call were replaced, not added to.
  ASSERT_EQ(parse_schedules("90 7 3 1 2\r\n\n", schedules), "");
  EXPECT_EQ(schedules.size(), 1u);
  // In turn: no sequence at all, a 0 where numbering starts at one, a value that is no number, and
  // a bad second line after a good first one, which still makes the whole text an error.
  for (const char* bad : {"90\t7\n", "90\t7\t0 1\n", "x\t7\t1\n", "1\t2\t3\n4\t5\t-1\n"}) {
    EXPECT_NE(parse_schedules(bad, schedules), "") << bad;
  }
}

}  // namespace

}  // namespace karvo
