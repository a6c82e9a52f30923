// Runs the real KARVO and KARVO_timed in temporary working directories: once on the shipped
// data, and once for every damaged input or output of the table below. Each damaged case checks
// the exit status, the exact standard output, the exact standard-error lines and every result
// file, comparing the runs the damage does not touch with a good run made here on the shipped
// data.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/program_runner.hpp"
#include "tests/support/scratch_directory.hpp"

namespace karvo {

namespace fs = std::filesystem;
using e2e::ProgramResult;

namespace {

const fs::path experiment_directory = KARVO_EXPERIMENT_DIRECTORY;
const std::string time_log = "TimeLOG/KARVO_F3_202_LOG.dat";
// What an earlier sweep left in a front file, as a damage puts it there.
const std::string earlier_front = "9999\t1\t\n9000\t77\t\n";

struct ProgramUnderTest {
  std::string name;
  fs::path path;
  std::vector<std::string> fronts;  // the front files, in sweep order
  bool logs_time;
};

const ProgramUnderTest karvo{
    "KARVO",
    KARVO_PROGRAM,
    {"ParetoFront/flowshop_KARVO_F3_20_1.dat", "ParetoFront/flowshop_KARVO_F3_40_1.dat",
     "ParetoFront/flowshop_KARVO_F3_60_1.dat", "ParetoFront/flowshop_KARVO_F3_80_1.dat"},
    false};
const ProgramUnderTest karvo_timed{
    "KARVO_timed",
    KARVO_TIMED_PROGRAM,
    {"ParetoFront/flowshop_KARVO_F3_20_1.dat", "ParetoFront/flowshop_KARVO_F3_20_2.dat"},
    true};

// --- the standard-output trace ---------------------------------------------------------------

std::string header(int replication, int jobs) {
  return "replication: " + std::to_string(replication) +
         " Fun_type: 3 Jobs: " + std::to_string(jobs) + " Machines: 20\n";
}

std::string generation(int g) {
  return "maximal generation used: " + std::to_string(g) + "\n";
}

// The draws of a run depend on its subproblem count but never on the instance's numbers, so
// every KARVO run that reads its 150 weight vectors prints the generation of the good sweep.
std::string karvo_trace() {
  return header(1, 20) + generation(370) + header(1, 40) + generation(369) + header(1, 60) +
         generation(369) + header(1, 80) + generation(369);
}

// KARVO_timed gives every subproblem one crossover and one mutation child per generation and
// numbers its first generation 2. With s subproblems, initialization spends s evaluations and
// each full generation 2 s; if k full generations leave part of the budget, it runs out in the
// generation numbered 2 + k, unless that is beyond 500 and the generation limit ends the run
// without a message. `g` is the number printed, or 0 for none.
std::string timed_trace(int g) {
  const std::string tail = g > 0 ? generation(g) : "";
  return header(1, 20) + tail + header(2, 20) + tail;
}

// --- result files -----------------------------------------------------------------------------

struct Point {
  long long makespan;
  long long tardiness;
};

bool is_plain_integer(const std::string& text) {
  try {
    std::size_t used = 0;
    const long long value = std::stoll(text, &used);
    return used == text.size() && std::to_string(value) == text;
  } catch (const std::exception&) {
    return false;
  }
}

// Every line "<makespan>\t<tardiness>\t"; a malformed line fails the test.
std::vector<Point> parse_front(const std::string& text, const std::string& name) {
  std::vector<Point> points;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    const std::size_t first_tab = line.find('\t');
    const std::size_t second_tab = line.find('\t', first_tab + 1);
    const bool well_formed =
        first_tab != std::string::npos && second_tab == line.size() - 1 &&
        is_plain_integer(line.substr(0, first_tab)) &&
        is_plain_integer(line.substr(first_tab + 1, second_tab - first_tab - 1));
    EXPECT_TRUE(well_formed) << name << ": line '" << line << "'";
    if (!well_formed) continue;
    points.push_back(
        Point{std::stoll(line.substr(0, first_tab)), std::stoll(line.substr(first_tab + 1))});
  }
  EXPECT_TRUE(text.empty() || text.back() == '\n') << name << ": last line unterminated";
  return points;
}

bool weakly_dominates(const Point& a, const Point& b) {
  return a.makespan <= b.makespan && a.tardiness <= b.tardiness;
}

// A non-empty, well-formed front whose points are mutually non-dominated.
void expect_valid_front(const std::string& text, const std::string& name) {
  const std::vector<Point> points = parse_front(text, name);
  EXPECT_FALSE(points.empty()) << name << " is empty";
  for (std::size_t i = 0; i < points.size(); ++i) {
    for (std::size_t j = 0; j < points.size(); ++j) {
      if (i == j) continue;
      EXPECT_FALSE(weakly_dominates(points[i], points[j]))
          << name << ": line " << i + 1 << " weakly dominates line " << j + 1;
    }
  }
}

bool is_symlink_to_full_device(const fs::path& file) {
  return fs::is_symlink(fs::symlink_status(file)) && fs::read_symlink(file) == "/dev/full";
}

void expect_time_log_lines(const fs::path& directory, std::size_t count) {
  const fs::path log = directory / time_log;
  ASSERT_TRUE(fs::is_regular_file(log)) << time_log;
  std::istringstream lines(read_text_file(log));
  std::vector<std::string> seconds;
  for (std::string line; std::getline(lines, line);) seconds.push_back(line);
  EXPECT_EQ(seconds.size(), count);
  for (const std::string& line : seconds) {
    EXPECT_TRUE(is_plain_integer(line) && line[0] != '-') << time_log << ": line '" << line << "'";
  }
}

// Only the program's own front files may appear in ParetoFront/.
void expect_only_own_fronts(const ProgramUnderTest& program, const fs::path& directory) {
  if (!fs::is_directory(fs::symlink_status(directory / "ParetoFront"))) return;
  for (const auto& entry : fs::directory_iterator(directory / "ParetoFront")) {
    const std::string name = "ParetoFront/" + entry.path().filename().string();
    EXPECT_NE(std::find(program.fronts.begin(), program.fronts.end(), name), program.fronts.end())
        << "unexpected file " << name;
  }
}

// --- the good run of each program, made once per test process ---------------------------------

struct GoodRun {
  TemporaryDirectory directory;
  ProgramResult result;
  std::map<std::string, std::string> fronts;
};

fs::path working_directory(const TemporaryDirectory& directory) {
  return directory.path() / "work";
}

const GoodRun& good_run(const ProgramUnderTest& program) {
  static std::map<std::string, std::unique_ptr<GoodRun>> runs;
  std::unique_ptr<GoodRun>& run = runs[program.name];
  if (!run) {
    run = std::make_unique<GoodRun>();
    const fs::path work = working_directory(run->directory);
    e2e::prepare_working_directory(experiment_directory, work);
    run->result = e2e::run_program(program.path, work);
    for (const std::string& front : program.fronts)
      run->fronts[front] = read_text_file(work / front);
  }
  return *run;
}

TEST(EndToEnd, KarvoOnTheShippedDataSpendsEveryBudgetAndWritesFourSoundFronts) {
  const GoodRun& good = good_run(karvo);
  EXPECT_EQ(good.result.exit_status, 0);
  EXPECT_EQ(good.result.standard_output, karvo_trace());
  EXPECT_EQ(good.result.standard_error, "");
  for (const std::string& front : karvo.fronts) expect_valid_front(good.fronts.at(front), front);
  const fs::path work = working_directory(good.directory);
  EXPECT_TRUE(fs::is_empty(work / "TimeLOG"));
  expect_only_own_fronts(karvo, work);
}

TEST(EndToEnd, KarvoTimedOnTheShippedDataWritesTwoSoundFrontsAndTwoTimeLogLines) {
  const GoodRun& good = good_run(karvo_timed);
  EXPECT_EQ(good.result.exit_status, 0);
  EXPECT_EQ(good.result.standard_output, timed_trace(251));
  EXPECT_EQ(good.result.standard_error, "");
  for (const std::string& front : karvo_timed.fronts) {
    expect_valid_front(good.fronts.at(front), front);
  }
  const fs::path work = working_directory(good.directory);
  expect_time_log_lines(work, 2);
  expect_only_own_fronts(karvo_timed, work);
}

// A second execution in the same working directory overwrites each front with the same bytes
// and, for KARVO_timed, appends two more time-log lines.
TEST(EndToEnd, RunningAgainGivesByteIdenticalFrontsAndExtendsTheTimeLog) {
  for (const ProgramUnderTest* program : {&karvo, &karvo_timed}) {
    SCOPED_TRACE(program->name);
    const TemporaryDirectory directory;
    const fs::path work = working_directory(directory);
    e2e::prepare_working_directory(experiment_directory, work);
    ASSERT_EQ(e2e::run_program(program->path, work).exit_status, 0);
    std::map<std::string, std::string> first;
    for (const std::string& front : program->fronts) first[front] = read_text_file(work / front);
    const ProgramResult again = e2e::run_program(program->path, work);
    EXPECT_EQ(again.exit_status, 0);
    EXPECT_EQ(again.standard_error, "");
    for (const std::string& front : program->fronts) {
      EXPECT_EQ(read_text_file(work / front), first[front]) << front;
    }
    if (program->logs_time) expect_time_log_lines(work, 4);
  }
}

// --- damaged working directories --------------------------------------------------------------

using Damage = std::function<void(const fs::path& work)>;

Damage remove_path(const std::string& name) {
  return [name](const fs::path& work) { fs::remove_all(work / name); };
}

Damage replace_file(const std::string& name, const std::string& text) {
  return [name, text](const fs::path& work) { write_text_file(work / name, text); };
}

Damage link_to_full_device(const std::string& name) {
  return [name](const fs::path& work) { fs::create_symlink("/dev/full", work / name); };
}

Damage make_fifo(const std::string& name) {
  return [name](const fs::path& work) {
    fs::remove(work / name);
    ASSERT_EQ(::mkfifo((work / name).c_str(), 0600), 0) << name;
  };
}

Damage make_directory(const std::string& name) {
  return [name](const fs::path& work) {
    fs::remove(work / name);
    fs::create_directory(work / name);
  };
}

// A link to a file that is there but cannot be read: reading a process's own memory at
// address 0 fails with EIO.
Damage link_to_unreadable_file(const std::string& name) {
  return [name](const fs::path& work) {
    fs::remove(work / name);
    fs::create_symlink("/proc/self/mem", work / name);
  };
}

Damage link_to_endless_device(const std::string& name) {
  return [name](const fs::path& work) {
    fs::remove(work / name);
    fs::create_symlink("/dev/zero", work / name);
  };
}

// Lets the file run on with `bytes` zero bytes after its text, as a sparse file, so that the
// enormous file costs no disk.
Damage append_sparse_zeros(const std::string& name, std::uintmax_t bytes) {
  return [name, bytes](const fs::path& work) {
    const fs::path file = work / name;
    fs::resize_file(file, fs::file_size(file) + bytes);
  };
}

// Every front file of the program holds the front of an earlier sweep.
Damage earlier_fronts(const ProgramUnderTest& program) {
  return [&program](const fs::path& work) {
    for (const std::string& front : program.fronts) write_text_file(work / front, earlier_front);
  };
}

Damage prepend(const std::string& name, const std::string& text) {
  return [name, text](const fs::path& work) {
    write_text_file(work / name, text + read_text_file(work / name));
  };
}

e2e::RunOptions output_to(e2e::Output output) {
  e2e::RunOptions options;
  options.output = output;
  return options;
}

e2e::RunOptions file_size_limit(unsigned long bytes) {
  e2e::RunOptions options;
  options.file_size_limit = bytes;
  return options;
}

// Rewrites a file as its white-space separated tokens, after `edit` has changed them.
Damage edit_tokens(const std::string& name, std::function<void(std::vector<std::string>&)> edit) {
  return [name, edit](const fs::path& work) {
    std::istringstream in(read_text_file(work / name));
    std::vector<std::string> tokens;
    for (std::string token; in >> token;) tokens.push_back(token);
    edit(tokens);
    std::string text;
    for (const std::string& token : tokens) text += token + "\n";
    write_text_file(work / name, text);
  };
}

// Rewrites a file line by line, after `edit` has changed its lines (without their line feeds);
// every line then ends with `line_end`.
Damage edit_lines(const std::string& name, std::function<void(std::vector<std::string>&)> edit,
                  const std::string& line_end = "\n") {
  return [name, edit, line_end](const fs::path& work) {
    std::istringstream in(read_text_file(work / name));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    edit(lines);
    std::string text;
    for (const std::string& line : lines) text += line + line_end;
    write_text_file(work / name, text);
  };
}

Damage set_token(const std::string& name, std::size_t index, const std::string& token) {
  return edit_tokens(
      name, [index, token](std::vector<std::string>& tokens) { tokens.at(index) = token; });
}

enum class Front {
  as_good,      // byte-identical to the good run's front of the same name
  absent,       // no such file
  empty,        // an empty file: the run had no subproblem
  all_zero,     // the single line "0\t0\t": every schedule of an all-zero instance
  valid,        // non-empty, well-formed and mutually non-dominated
  changed,      // valid, and different from the good run's front
  device_full,  // still the symbolic link to /dev/full it was
  earlier,      // still the front of an earlier sweep that the damage put there
  fifo,         // still the FIFO it was
};

enum class TimeLog {
  none,         // TimeLOG/ holds no file afterwards, or is still missing
  two_lines,    // one whole number of seconds per run
  device_full,  // still the symbolic link to /dev/full it was
};

struct BadCase {
  std::string name;
  const ProgramUnderTest* program;
  Damage damage;
  int exit_status;
  std::string trace;                // the exact standard output
  std::vector<std::string> errors;  // the exact standard-error lines
  std::vector<Front> fronts;        // one per front file of the program, in sweep order
  TimeLog time_log;
  Damage also_check = nullptr;   // further checks of the working directory afterwards
  e2e::RunOptions options = {};  // how the program is started
  // Whether its peak memory must stay within a few MB of the good run's.
  bool bounded_memory = false;
};

void PrintTo(const BadCase& bad_case, std::ostream* out) {
  *out << bad_case.name;
}

std::vector<std::string> repeated(const std::string& line, int times) {
  return std::vector<std::string>(times, line);
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

void check_front(const BadCase& bad_case, const fs::path& work, std::size_t index) {
  const std::string& name = bad_case.program->fronts[index];
  const fs::path file = work / name;
  const Front expected = bad_case.fronts[index];
  if (expected == Front::absent) {
    EXPECT_FALSE(fs::exists(fs::symlink_status(file))) << name;
    return;
  }
  if (expected == Front::device_full) {
    EXPECT_TRUE(is_symlink_to_full_device(file)) << name;
    return;
  }
  if (expected == Front::fifo) {
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(file))) << name;
    return;
  }
  ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(file))) << name;
  const std::string text = read_text_file(file);
  const std::string& good_text = good_run(*bad_case.program).fronts.at(name);
  switch (expected) {
    case Front::as_good:
      EXPECT_EQ(text, good_text) << name;
      break;
    case Front::empty:
      EXPECT_EQ(text, "") << name;
      break;
    case Front::all_zero:
      EXPECT_EQ(text, "0\t0\t\n") << name;
      break;
    case Front::earlier:
      EXPECT_EQ(text, earlier_front) << name;
      break;
    case Front::changed:
      EXPECT_NE(text, good_text) << name;
      expect_valid_front(text, name);
      break;
    case Front::valid:
      expect_valid_front(text, name);
      break;
    case Front::absent:
    case Front::device_full:
    case Front::fifo:
      break;  // checked above, before the file is read
  }
}

void check_time_log(const BadCase& bad_case, const fs::path& work) {
  switch (bad_case.time_log) {
    case TimeLog::none:
      EXPECT_TRUE(!fs::exists(work / "TimeLOG") || fs::is_empty(work / "TimeLOG"));
      break;
    case TimeLog::two_lines:
      expect_time_log_lines(work, 2);
      break;
    case TimeLog::device_full:
      EXPECT_TRUE(is_symlink_to_full_device(work / time_log));
      break;
  }
}

class DamagedWorkingDirectory : public ::testing::TestWithParam<BadCase> {};

TEST_P(DamagedWorkingDirectory, ReportsTheProblemFinishesTheSweepAndKeepsTheOtherResults) {
  const BadCase& bad_case = GetParam();
  ASSERT_EQ(bad_case.fronts.size(), bad_case.program->fronts.size());
  const TemporaryDirectory directory;
  const fs::path work = working_directory(directory);
  e2e::prepare_working_directory(experiment_directory, work);
  bad_case.damage(work);

  const ProgramResult result =
      e2e::run_program_with(bad_case.program->path, work, bad_case.options);

  EXPECT_EQ(result.exit_status, bad_case.exit_status);
  EXPECT_EQ(result.standard_output, bad_case.trace);
  if (bad_case.bounded_memory) {
    constexpr long margin_kb = 8 * 1024;
    EXPECT_LE(result.peak_memory_kb, good_run(*bad_case.program).result.peak_memory_kb + margin_kb);
  }
  EXPECT_EQ(result.standard_error, joined(bad_case.errors));
  for (std::size_t i = 0; i < bad_case.fronts.size(); ++i) check_front(bad_case, work, i);
  check_time_log(bad_case, work);
  expect_only_own_fronts(*bad_case.program, work);
  if (bad_case.also_check) bad_case.also_check(work);
}

// --- the table ----------------------------------------------------------------------------------

const std::string instance_40 = "instances/40job20machine_instance.dat";
const std::string instance_20 = "instances/20job20machine_instance.dat";
const std::string weights_150 = "weights/2d150.dat";
const std::string weights_200 = "weights/2d200.dat";

// The 40-job run is the second of KARVO's four; its file holds 40 x 20 + 40 = 840 integers.
BadCase damaged_40_job_instance(std::string name, Damage damage, const std::string& error,
                                Front front) {
  return BadCase{std::move(name),
                 &karvo,
                 std::move(damage),
                 1,
                 karvo_trace(),
                 {instance_40 + ": " + error},
                 {Front::as_good, front, Front::as_good, Front::as_good},
                 TimeLog::none};
}

// A gigabyte after the 840 values it needs: they are read, the rest is not, and the memory the
// run takes stays that of the good run.
BadCase enormous_40_job_instance() {
  BadCase bad_case{"InstanceWithAGigabyteAfterItsValues",
                   &karvo,
                   append_sparse_zeros(instance_40, std::uintmax_t{1} << 30),
                   0,
                   karvo_trace(),
                   {},
                   {Front::as_good, Front::as_good, Front::as_good, Front::as_good},
                   TimeLog::none};
  bad_case.bounded_memory = true;
  return bad_case;
}

std::vector<BadCase> instance_cases() {
  return {
      damaged_40_job_instance("InstanceMissing", remove_path(instance_40),
                              "cannot open: No such file or directory", Front::all_zero),
      damaged_40_job_instance("InstanceEmpty", replace_file(instance_40, ""),
                              "expected 840 integers, read 0 (end of file)", Front::all_zero),
      damaged_40_job_instance(
          "InstanceShort",
          edit_tokens(instance_40, [](std::vector<std::string>& tokens) { tokens.resize(500); }),
          "expected 840 integers, read 500 (end of file)", Front::changed),
      damaged_40_job_instance("InstanceNonNumericToken", set_token(instance_40, 100, "x7"),
                              "expected 840 integers, read 100 (stopped at 'x7')", Front::changed),
      // 12.5 is read as 12; the extraction after it meets the decimal point and stops there.
      damaged_40_job_instance("InstanceDecimalPoint", set_token(instance_40, 100, "12.5"),
                              "expected 840 integers, read 101 (stopped at '.5')", Front::changed),
      damaged_40_job_instance(
          "InstanceValueBeyond32Bits", set_token(instance_40, 100, "2147483648"),
          "expected 840 integers, read 100 (stopped at '2147483648', beyond 32 bits)",
          Front::changed),
      // Each value fits 32 bits, but the completion times could overflow them.
      damaged_40_job_instance("InstanceValuesThatWouldOverflow",
                              set_token(instance_40, 100, "1073741823"),
                              "times too large: the processing times and the largest due date "
                              "add up to more than 1073741823",
                              Front::all_zero),
      // A short file is no excuse for overflowing: what it did supply is bounded as well.
      damaged_40_job_instance("InstanceShortWithValuesThatWouldOverflow",
                              replace_file(instance_40, "2000000000 2000000000\n"),
                              "expected 840 integers, read 2 (end of file)", Front::all_zero),
      // Negative times are taken as they are: nothing to report.
      BadCase{"InstanceNegativeTimes",
              &karvo,
              edit_tokens(instance_40,
                          [](std::vector<std::string>& tokens) {
                            for (std::size_t i = 0; i < 20; ++i) tokens[i] = "-" + tokens[i];
                          }),
              0,
              karvo_trace(),
              {},
              {Front::as_good, Front::changed, Front::as_good, Front::as_good},
              TimeLog::none},
      // Not a regular file: refused at once, where a plain open or read would wait for a writer,
      // read nothing, or read without end.
      damaged_40_job_instance("InstanceIsAFifo", make_fifo(instance_40),
                              "cannot open: a FIFO, not a regular file", Front::all_zero),
      damaged_40_job_instance("InstanceIsADirectory", make_directory(instance_40),
                              "cannot open: a directory, not a regular file", Front::all_zero),
      damaged_40_job_instance("InstanceIsAnEndlessDevice", link_to_endless_device(instance_40),
                              "cannot open: a device, not a regular file", Front::all_zero),
      damaged_40_job_instance("InstanceCannotBeRead", link_to_unreadable_file(instance_40),
                              "cannot read: Input/output error", Front::all_zero),
      // Control bytes of the file are shown escaped, not sent to the terminal.
      damaged_40_job_instance(
          "InstanceTokenWithControlBytes", set_token(instance_40, 100, "\x1b[2J7"),
          "expected 840 integers, read 100 (stopped at '\\x1b[2J7')", Front::changed),
      enormous_40_job_instance(),
      // Both KARVO_timed runs read the 20-job instance.
      BadCase{"TimedInstanceMissing",
              &karvo_timed,
              remove_path(instance_20),
              1,
              timed_trace(251),
              repeated(instance_20 + ": cannot open: No such file or directory", 2),
              {Front::all_zero, Front::all_zero},
              TimeLog::two_lines},
  };
}

// Both KARVO_timed runs read weights/2d200.dat, so every problem with it is reported twice.
BadCase damaged_timed_weights(std::string name, Damage damage, int exit_status, int generation,
                              const std::string& error, Front front) {
  return BadCase{
      std::move(name),
      &karvo_timed,
      std::move(damage),
      exit_status,
      timed_trace(generation),
      error.empty() ? std::vector<std::string>{} : repeated(weights_200 + ": " + error, 2),
      {front, front},
      TimeLog::two_lines};
}

// A weights file that cannot be opened: the trace's "failed to open" line, and the reason on
// standard error.
BadCase unopenable_timed_weights(std::string name, Damage damage, const std::string& reason) {
  return BadCase{std::move(name),
                 &karvo_timed,
                 std::move(damage),
                 1,
                 header(1, 20) + "failed to open weights/2d200.dat\n" + header(2, 20) +
                     "failed to open weights/2d200.dat\n",
                 repeated(weights_200 + ": " + reason, 2),
                 {Front::empty, Front::empty},
                 TimeLog::two_lines};
}

std::vector<BadCase> weights_cases() {
  const auto short_line_100 = [](std::vector<std::string>& lines) {
    lines.at(99) = lines.at(99).substr(0, lines.at(99).find(' '));
  };
  const auto first_field_of_line_100 = [](const std::string& field) {
    return [field](std::vector<std::string>& lines) {
      lines.at(99) = field + lines.at(99).substr(lines.at(99).find(' '));
    };
  };
  // The same values written with 40 characters: trailing zeros change nothing.
  const auto forty_character_fields = [](std::vector<std::string>& lines) {
    for (std::string& line : lines) {
      const std::size_t space = line.find(' ');
      line.insert(space, 40 - space, '0');
    }
  };
  const auto keep_lines = [](std::size_t count) {
    return [count](std::vector<std::string>& lines) { lines.resize(count); };
  };
  const auto grow_to_1001_lines = [](std::vector<std::string>& lines) {
    const std::vector<std::string> original = lines;
    while (lines.size() < 1001) lines.push_back(original[lines.size() % original.size()]);
  };
  return {
      BadCase{"TimedWeightsMissing",
              &karvo_timed,
              remove_path(weights_200),
              1,
              header(1, 20) + "failed to open weights/2d200.dat\n" + header(2, 20) +
                  "failed to open weights/2d200.dat\n",
              repeated(weights_200 + ": cannot open: No such file or directory", 2),
              {Front::empty, Front::empty},
              TimeLog::two_lines},
      damaged_timed_weights("TimedWeightsEmpty", replace_file(weights_200, ""), 1, 0,
                            "holds no weight vector", Front::empty),
      damaged_timed_weights("TimedWeightsOnlyBlankLines",
                            replace_file(weights_200, "\n  \n\t\n\r\n\n"), 1, 0,
                            "holds no weight vector", Front::empty),
      // 199 subproblems: 199 + 250 x 398 evaluations leave 301 for the generation numbered 252.
      damaged_timed_weights("TimedWeightsShortLine", edit_lines(weights_200, short_line_100), 1,
                            252, "line 100: expected 2 fields, found 1", Front::valid),
      damaged_timed_weights("TimedWeightsCrlfLineEnds",
                            edit_lines(
                                weights_200, [](std::vector<std::string>&) {}, "\r\n"),
                            0, 251, "", Front::as_good),
      damaged_timed_weights("TimedWeightsFortyCharacterFields",
                            edit_lines(weights_200, forty_character_fields), 0, 251, "",
                            Front::as_good),
      // 1000 subproblems: 1000 + 49 x 2000 evaluations leave 1000 for the generation numbered 51.
      damaged_timed_weights("TimedWeights1001Lines", edit_lines(weights_200, grow_to_1001_lines), 1,
                            51, "more than 1000 weight vectors, ignored from line 1001 on",
                            Front::valid),
      // 5 and 1 subproblems spend far less than the budget in generations 2 to 500: no message.
      damaged_timed_weights("TimedWeights5Lines", edit_lines(weights_200, keep_lines(5)), 1, 0,
                            "a full neighbourhood needs 11 weight vectors, the file holds 5; "
                            "neighbourhoods hold 4 other subproblems",
                            Front::valid),
      damaged_timed_weights("TimedWeights1Line", edit_lines(weights_200, keep_lines(1)), 1, 0,
                            "a full neighbourhood needs 11 weight vectors, the file holds 1; "
                            "neighbourhoods hold 0 other subproblems",
                            Front::valid),
      damaged_timed_weights("TimedWeightsNan",
                            edit_lines(weights_200, first_field_of_line_100("nan")), 1, 251,
                            "line 100: weight 'nan' is not a finite number", Front::valid),
      damaged_timed_weights("TimedWeightsInf",
                            edit_lines(weights_200, first_field_of_line_100("inf")), 1, 251,
                            "line 100: weight 'inf' is not a finite number", Front::valid),
      // Strict fields: the line gives no subproblem, as a short line does.
      damaged_timed_weights("TimedWeightsDecimalComma",
                            edit_lines(weights_200, first_field_of_line_100("0,5")), 1, 252,
                            "line 100: weight '0,5' is not a number", Front::valid),
      damaged_timed_weights("TimedWeightsNumberFollowedByLetters",
                            edit_lines(weights_200, first_field_of_line_100("0.5e1x")), 1, 252,
                            "line 100: weight '0.5e1x' is not a number", Front::valid),
      damaged_timed_weights("TimedWeightsControlBytes",
                            edit_lines(weights_200, first_field_of_line_100("0.5\x1b[31m")), 1, 252,
                            "line 100: weight '0.5\\x1b[31m' is not a number", Front::valid),
      // Other spellings of the same numbers are read as the same numbers.
      damaged_timed_weights("TimedWeightsExponentsHexadecimalSignsAndTabs",
                            edit_lines(weights_200,
                                       [](std::vector<std::string>& lines) {
                                         lines.at(0) = "+0x0p+0\t1e0";
                                         lines.at(199) = "1.000000E+00\t\t-0";
                                       }),
                            0, 251, "", Front::as_good),
      // The vectors last to first, so the first field is 1.000000: read as 1 after the mark
      // (and as such selects the weighted sum), where reading the mark as text would refuse it.
      damaged_timed_weights(
          "TimedWeightsByteOrderMark",
          [](const fs::path& work) {
            edit_lines(weights_200, [](std::vector<std::string>& lines) {
              std::reverse(lines.begin(), lines.end());
            })(work);
            prepend(weights_200, "\xEF\xBB\xBF")(work);
          },
          0, 251, "", Front::changed),
      // A line of 256 MB after the 200 vectors is read in pieces and costs its first fields only.
      [] {
        BadCase bad_case =
            damaged_timed_weights("TimedWeightsEndlessLastLine",
                                  append_sparse_zeros(weights_200, std::uintmax_t{1} << 28), 1, 251,
                                  "line 201: expected 2 fields, found 1", Front::as_good);
        bad_case.bounded_memory = true;
        return bad_case;
      }(),
      unopenable_timed_weights("TimedWeightsIsAFifo", make_fifo(weights_200),
                               "cannot open: a FIFO, not a regular file"),
      unopenable_timed_weights("TimedWeightsIsAnEndlessDevice", link_to_endless_device(weights_200),
                               "cannot open: a device, not a regular file"),
      damaged_timed_weights("TimedWeightsCannotBeRead", link_to_unreadable_file(weights_200), 1, 0,
                            "cannot read: Input/output error", Front::empty),
      // All four KARVO runs read weights/2d150.dat.
      BadCase{"WeightsMissing",
              &karvo,
              remove_path(weights_150),
              1,
              header(1, 20) + "failed to open weights/2d150.dat\n" + header(1, 40) +
                  "failed to open weights/2d150.dat\n" + header(1, 60) +
                  "failed to open weights/2d150.dat\n" + header(1, 80) +
                  "failed to open weights/2d150.dat\n",
              repeated(weights_150 + ": cannot open: No such file or directory", 4),
              {Front::empty, Front::empty, Front::empty, Front::empty},
              TimeLog::none},
      BadCase{"WeightsCrlfLineEnds",
              &karvo,
              edit_lines(
                  weights_150, [](std::vector<std::string>&) {}, "\r\n"),
              0,
              karvo_trace(),
              {},
              {Front::as_good, Front::as_good, Front::as_good, Front::as_good},
              TimeLog::none},
      BadCase{"WeightsFortyCharacterFields",
              &karvo,
              edit_lines(weights_150, forty_character_fields),
              0,
              karvo_trace(),
              {},
              {Front::as_good, Front::as_good, Front::as_good, Front::as_good},
              TimeLog::none},
      BadCase{"WeightsNan",
              &karvo,
              edit_lines(weights_150, first_field_of_line_100("nan")),
              1,
              karvo_trace(),
              repeated(weights_150 + ": line 100: weight 'nan' is not a finite number", 4),
              {Front::valid, Front::valid, Front::valid, Front::valid},
              TimeLog::none},
  };
}

std::vector<std::string> cannot_write(const ProgramUnderTest& program, const std::string& reason) {
  std::vector<std::string> errors;
  for (const std::string& front : program.fronts)
    errors.push_back(front + ": cannot write: " + reason);
  return errors;
}

Damage expect_missing(const std::string& name) {
  return [name](const fs::path& work) {
    EXPECT_FALSE(fs::exists(work / name)) << name << " was created";
  };
}

std::vector<BadCase> output_cases() {
  const std::string not_a_directory = "results are kept elsewhere\n";
  return {
      BadCase{"ParetoFrontMissing",
              &karvo,
              remove_path("ParetoFront"),
              1,
              karvo_trace(),
              cannot_write(karvo, "No such file or directory"),
              {Front::absent, Front::absent, Front::absent, Front::absent},
              TimeLog::none,
              expect_missing("ParetoFront")},
      BadCase{"TimedParetoFrontMissing",
              &karvo_timed,
              remove_path("ParetoFront"),
              1,
              timed_trace(251),
              cannot_write(karvo_timed, "No such file or directory"),
              {Front::absent, Front::absent},
              TimeLog::two_lines,
              expect_missing("ParetoFront")},
      BadCase{"ParetoFrontRegularFile",
              &karvo,
              [not_a_directory](const fs::path& work) {
                fs::remove_all(work / "ParetoFront");
                write_text_file(work / "ParetoFront", not_a_directory);
              },
              1,
              karvo_trace(),
              cannot_write(karvo, "Not a directory"),
              {Front::absent, Front::absent, Front::absent, Front::absent},
              TimeLog::none,
              [not_a_directory](const fs::path& work) {
                EXPECT_EQ(read_text_file(work / "ParetoFront"), not_a_directory);
              }},
      BadCase{"TimedTimeLogMissing",
              &karvo_timed,
              remove_path("TimeLOG"),
              1,
              timed_trace(251),
              repeated(time_log + ": cannot write: No such file or directory", 2),
              {Front::as_good, Front::as_good},
              TimeLog::none,
              expect_missing("TimeLOG")},
      // KARVO keeps no time log, so it does not need the directory.
      BadCase{"TimeLogMissingIsNoConcernOfKarvo",
              &karvo,
              remove_path("TimeLOG"),
              0,
              karvo_trace(),
              {},
              {Front::as_good, Front::as_good, Front::as_good, Front::as_good},
              TimeLog::none,
              expect_missing("TimeLOG")},
      BadCase{"FrontOnFullDevice",
              &karvo,
              link_to_full_device(karvo.fronts[1]),
              1,
              karvo_trace(),
              {karvo.fronts[1] + ": cannot write: No space left on device"},
              {Front::as_good, Front::device_full, Front::as_good, Front::as_good},
              TimeLog::none},
      BadCase{"TimedFrontOnFullDevice",
              &karvo_timed,
              link_to_full_device(karvo_timed.fronts[1]),
              1,
              timed_trace(251),
              {karvo_timed.fronts[1] + ": cannot write: No space left on device"},
              {Front::as_good, Front::device_full},
              TimeLog::two_lines},
      // Past the limit the write fails instead of the signal ending the sweep: the earlier
      // fronts stay whole, the sweep goes on.
      BadCase{"FrontsBeyondAFileSizeLimit",
              &karvo,
              earlier_fronts(karvo),
              1,
              karvo_trace(),
              {karvo.fronts[1] + ": cannot write: File too large",
               karvo.fronts[2] + ": cannot write: File too large",
               karvo.fronts[3] + ": cannot write: File too large"},
              {Front::as_good, Front::earlier, Front::earlier, Front::earlier},
              TimeLog::none,
              nullptr,
              file_size_limit(100)},
      BadCase{"FrontIsAFifoWithoutReader",
              &karvo,
              make_fifo(karvo.fronts[1]),
              1,
              karvo_trace(),
              {karvo.fronts[1] + ": cannot write: No such device or address"},
              {Front::as_good, Front::fifo, Front::as_good, Front::as_good},
              TimeLog::none},
      // Lost standard output is a problem like any other; the sweep writes every front.
      BadCase{"TraceOnFullDevice",
              &karvo,
              [](const fs::path&) {},
              1,
              "",
              {"standard output: cannot write: No space left on device"},
              {Front::as_good, Front::as_good, Front::as_good, Front::as_good},
              TimeLog::none,
              nullptr,
              output_to(e2e::Output::full_device)},
      BadCase{"TraceToAClosedDescriptor",
              &karvo,
              [](const fs::path&) {},
              1,
              "",
              {"standard output: cannot write: Bad file descriptor"},
              {Front::as_good, Front::as_good, Front::as_good, Front::as_good},
              TimeLog::none,
              nullptr,
              output_to(e2e::Output::closed)},
      BadCase{"TraceIntoAPipeWithoutReader",
              &karvo,
              [](const fs::path&) {},
              1,
              "",
              {"standard output: cannot write: Broken pipe"},
              {Front::as_good, Front::as_good, Front::as_good, Front::as_good},
              TimeLog::none,
              nullptr,
              output_to(e2e::Output::pipe_without_reader)},
      BadCase{"TimedTraceIntoAPipeWithoutReader",
              &karvo_timed,
              [](const fs::path&) {},
              1,
              "",
              {"standard output: cannot write: Broken pipe"},
              {Front::as_good, Front::as_good},
              TimeLog::two_lines,
              nullptr,
              output_to(e2e::Output::pipe_without_reader)},
      BadCase{"TimedTimeLogOnFullDevice",
              &karvo_timed,
              link_to_full_device(time_log),
              1,
              timed_trace(251),
              repeated(time_log + ": cannot write: No space left on device", 2),
              {Front::as_good, Front::as_good},
              TimeLog::device_full},
  };
}

std::string case_name(const ::testing::TestParamInfo<BadCase>& info) {
  return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Instance, DamagedWorkingDirectory, ::testing::ValuesIn(instance_cases()),
                         case_name);
INSTANTIATE_TEST_SUITE_P(Weights, DamagedWorkingDirectory, ::testing::ValuesIn(weights_cases()),
                         case_name);
INSTANTIATE_TEST_SUITE_P(Output, DamagedWorkingDirectory, ::testing::ValuesIn(output_cases()),
                         case_name);

}  // namespace

}  // namespace karvo

namespace karvo {

namespace {

std::vector<std::string> files_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Killed at the instant the 40-job front is renamed onto its name, KARVO leaves the earlier
// 40-job front whole under the name and the new one whole beside it; the runs before it have
// replaced their fronts, those after it have not run.
TEST(EndToEnd, AKillWhileAFrontIsReplacedLeavesTheEarlierFrontWhole) {
  const TemporaryDirectory directory;
  const fs::path work = working_directory(directory);
  e2e::prepare_working_directory(experiment_directory, work);
  for (const std::string& front : karvo.fronts) write_text_file(work / front, earlier_front);
  e2e::RunOptions options;
  options.environment = {"LD_PRELOAD=" + std::string(KARVO_STOP_AT_RENAME_LIBRARY),
                         "KARVO_STOP_AT_RENAME=flowshop_KARVO_F3_40_1.dat"};

  const ProgramResult result = e2e::run_program_with(karvo.path, work, options);

  EXPECT_EQ(result.exit_status, 128 + SIGKILL);
  EXPECT_EQ(result.standard_output,
            header(1, 20) + generation(370) + header(1, 40) + generation(369));
  EXPECT_EQ(result.standard_error, "");
  const GoodRun& good = good_run(karvo);
  EXPECT_EQ(read_text_file(work / karvo.fronts[0]), good.fronts.at(karvo.fronts[0]));
  for (std::size_t i = 1; i < karvo.fronts.size(); ++i) {
    EXPECT_EQ(read_text_file(work / karvo.fronts[i]), earlier_front) << karvo.fronts[i];
  }
  // The one file beside the fronts is the new 40-job front under its temporary name, complete.
  std::vector<std::string> others;
  for (const std::string& name : files_in(work / "ParetoFront")) {
    if (std::find(karvo.fronts.begin(), karvo.fronts.end(), "ParetoFront/" + name) ==
        karvo.fronts.end()) {
      others.push_back(name);
    }
  }
  ASSERT_EQ(others.size(), 1u);
  EXPECT_TRUE(others[0].starts_with("flowshop_KARVO_F3_40_1.dat.tmp.")) << others[0];
  EXPECT_EQ(read_text_file(work / "ParetoFront" / others[0]), good.fronts.at(karvo.fronts[1]));

  // Run again, the sweep replaces every front; the temporary file of the killed one stays for
  // whoever looks (a report passes it over).
  const ProgramResult again = e2e::run_program(karvo.path, work);
  EXPECT_EQ(again.exit_status, 0);
  for (const std::string& front : karvo.fronts) {
    EXPECT_EQ(read_text_file(work / front), good.fronts.at(front)) << front;
  }
}

// KARVO and two KARVO_timed started together in one working directory write the same 20-job
// front name and the same time log: every front is one program's whole front, and the log
// holds every line whole.
TEST(EndToEnd, ProgramsStartedTogetherInOneDirectoryLeaveWholeFilesOnly) {
  const TemporaryDirectory directory;
  const fs::path work = working_directory(directory);
  e2e::prepare_working_directory(experiment_directory, work);
  std::vector<std::unique_ptr<e2e::RunningProgram>> programs;
  for (const ProgramUnderTest* program : {&karvo, &karvo_timed, &karvo_timed}) {
    programs.push_back(std::make_unique<e2e::RunningProgram>(program->path, work));
  }
  for (const auto& program : programs) {
    const ProgramResult result = program->finish();
    EXPECT_EQ(result.exit_status, 0) << result.standard_error;
    EXPECT_EQ(result.standard_error, "");
  }
  const std::string shared = karvo.fronts[0];
  const std::string written = read_text_file(work / shared);
  EXPECT_TRUE(written == good_run(karvo).fronts.at(shared) ||
              written == good_run(karvo_timed).fronts.at(shared))
      << written;
  for (std::size_t i = 1; i < karvo.fronts.size(); ++i) {
    EXPECT_EQ(read_text_file(work / karvo.fronts[i]), good_run(karvo).fronts.at(karvo.fronts[i]));
  }
  EXPECT_EQ(read_text_file(work / karvo_timed.fronts[1]),
            good_run(karvo_timed).fronts.at(karvo_timed.fronts[1]));
  expect_time_log_lines(work, 4);
  std::vector<std::string> expected{"flowshop_KARVO_F3_20_1.dat", "flowshop_KARVO_F3_20_2.dat",
                                    "flowshop_KARVO_F3_40_1.dat", "flowshop_KARVO_F3_60_1.dat",
                                    "flowshop_KARVO_F3_80_1.dat"};
  EXPECT_EQ(files_in(work / "ParetoFront"), expected);
}

// `KARVO | head -1`: head reads the first header and leaves; the trace after it is lost, which
// is reported, and every front is still written.
TEST(EndToEnd, WithTheTracePipedIntoHeadEveryFrontIsStillWritten) {
  const TemporaryDirectory directory;
  const fs::path work = working_directory(directory);
  e2e::prepare_working_directory(experiment_directory, work);
  int trace[2];
  ASSERT_EQ(::pipe2(trace, O_CLOEXEC), 0);
  e2e::RunOptions into_pipe;
  into_pipe.output = e2e::Output::descriptor;
  into_pipe.output_descriptor = trace[1];
  e2e::RunOptions from_pipe;
  from_pipe.arguments = {"-1"};
  from_pipe.input_descriptor = trace[0];
  e2e::RunningProgram head("/usr/bin/head", work, from_pipe);
  e2e::RunningProgram program(karvo.path, work, into_pipe);
  ::close(trace[0]);
  ::close(trace[1]);
  const ProgramResult head_result = head.finish();
  const ProgramResult result = program.finish();

  EXPECT_EQ(head_result.standard_output, header(1, 20));
  // Whether a write of the trace comes after head has left depends on the scheduler (a pipe
  // whose reader is gone from the start is a case of the table); when one does, it is reported.
  if (result.exit_status != 0) {
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.standard_error, "standard output: cannot write: Broken pipe\n");
  } else {
    EXPECT_EQ(result.standard_error, "");
  }
  for (const std::string& front : karvo.fronts) {
    EXPECT_EQ(read_text_file(work / front), good_run(karvo).fronts.at(front)) << front;
  }
}

}  // namespace

}  // namespace karvo
