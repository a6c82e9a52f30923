// Runs the real karvo_report on a working directory holding the fronts KARVO writes on the
// shipped data (the committed golden ones) and its instances, once for every damage of the table
// below: the exit status, the exact standard-error lines and what it leaves in reports/. The
// second table does the same for the study report on a results folder of karvo_sweep.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/e2e/program_runner.hpp"
#include "tests/e2e/results_contents.hpp"
#include "tests/support/scratch_directory.hpp"

namespace karvo {

namespace fs = std::filesystem;
using e2e::ProgramResult;

namespace {

// The report works on copies made from this folder, so no case's damage reaches the shipped data.
const fs::path experiment_directory = KARVO_EXPERIMENT_DIRECTORY;
const fs::path golden_fronts = fs::path(KARVO_GOLDEN_DIRECTORY) / "KARVO";
// Relative to the working directory: a case joins it to work to reach the file, and puts "<dir>/"
// before it to spell the path the report prints.
const std::string instance_20 = "instances/20job20machine_instance.dat";
// Also used without "<dir>/" as the start of the lower-bound message, where the report prints the
// relative name.
const std::string front_20 = "ParetoFront/flowshop_KARVO_F3_20_1.dat";

// Looks straight into three usual folders and does not read PATH, so a gnuplot installed elsewhere
// makes the drawing cases skip. The drawing cases themselves run with the test's own PATH, as only
// the others get theirs replaced.
bool has_gnuplot() {
  for (const char* directory : {"/usr/bin", "/usr/local/bin", "/bin"}) {
    if (fs::exists(fs::path(directory) / "gnuplot")) return true;
  }
  return false;
}

using Setup = std::function<void(const fs::path& work)>;

// One row of the table. The rows are aggregates filled by position, so a new field belongs at the
// end with a default; put in the middle, it would shift the values of the rows after it. To set a
// late field a row must spell out the defaults before it, as the drawing cases do with
// Output::captured.
struct ReportCase {
  std::string name;
  // Called without a test for null, so a case that damages nothing passes nothing() and not
  // nullptr.
  Setup damage;
  bool draws;  // with gnuplot on the PATH; otherwise with none, so that no plot is tried
  int exit_status;
  // The exact standard-error lines, with "<dir>" standing for the working directory.
  std::vector<std::string> errors;
  std::string in_table;  // text the standard output must hold; empty for none
  // Runs last, on the directory as the report left it; null means there is nothing more to look
  // at.
  Setup also_check = nullptr;
  // With anything but captured, the test does not add the "gnuplot not found" line by itself, and
  // the case has to list it among its errors.
  e2e::Output output = e2e::Output::captured;
  // Placed after "--dir <work>", which the test passes in each case.
  std::vector<std::string> arguments = {};
  bool only_20_jobs = false;  // the other fronts removed, one plot to draw
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages.
// Without it the parameter would be dumped as raw bytes.
void PrintTo(const ReportCase& report_case, std::ostream* out) {
  *out << report_case.name;
}

// Replaces each "<dir>", 5 characters long, by the working directory: with work = "/tmp/t/work",
// "<dir>/reports" becomes "/tmp/t/work/reports". The search starts again from the front after each
// replacement, so work itself must not contain "<dir>", or the loop would not end.
std::string with_directory(std::string line, const std::string& work) {
  for (std::size_t at; (at = line.find("<dir>")) != std::string::npos;) line.replace(at, 5, work);
  return line;
}

// Carries only the parameter; the directories are locals of the test body, so each case gets fresh
// ones.
class DamagedReportDirectory : public ::testing::TestWithParam<ReportCase> {};

// Builds a sound directory, lets the case damage it, runs the report once and compares the exit
// status and the whole of standard error. The order matters: damage comes after the fronts are
// copied, as it may replace or extend them, and before the program starts.
TEST_P(DamagedReportDirectory, ReportsEveryProblemInOneLineAndNeverBlocksOrAborts) {
  const ReportCase& report_case = GetParam();
  if (report_case.draws && !has_gnuplot()) GTEST_SKIP() << "gnuplot is not installed";
  const TemporaryDirectory directory;
  const fs::path work = directory.path() / "work";
  // Has to come before the copying below, since it makes the ParetoFront folder the fronts go
  // into.
  e2e::prepare_working_directory(experiment_directory, work);
  for (const auto& entry : fs::directory_iterator(golden_fronts)) {
    const std::string name = entry.path().filename().string();
    // A case with only_20_jobs keeps the names that contain "_20_", such as
    // flowshop_KARVO_F3_20_1.dat. With one plot to draw, a gnuplot that hangs or warns does so
    // once, and the case can expect a single error line.
    if (name.ends_with(".dat") && (!report_case.only_20_jobs || name.find("_20_") != name.npos)) {
      fs::copy_file(entry.path(), work / "ParetoFront" / name);
    }
  }
  fs::create_directory(directory.path() / "home");
  // Stays empty. As the whole PATH of a case that does not draw, it makes the search for gnuplot
  // fail even on a machine that has it.
  fs::create_directory(directory.path() / "no_programs");
  report_case.damage(work);

  e2e::RunOptions options;
  options.arguments = {"--dir", work.string()};
  options.arguments.insert(options.arguments.end(), report_case.arguments.begin(),
                           report_case.arguments.end());
  // gnuplot reads $HOME/.gnuplot before the script, which is how a case makes it misbehave.
  options.environment = {"HOME=" + (work / "home").string()};
  if (!report_case.draws)
    options.environment.push_back("PATH=" + (directory.path() / "no_programs").string());
  options.output = report_case.output;
  // The home folder is made after the damage, so a case cannot write into it directly. It leaves
  // its start-up commands in work/gnuplot_init, and the next line moves them to where gnuplot
  // reads them; for the other cases there is no such file and nothing is moved.
  fs::create_directory(work / "home");
  if (fs::exists(work / "gnuplot_init")) fs::rename(work / "gnuplot_init", work / "home/.gnuplot");
  const ProgramResult result = e2e::run_program_with(KARVO_REPORT_PROGRAM, work, options);

  EXPECT_EQ(result.exit_status, report_case.exit_status);
  // The expected text is built whole and compared for equality, so a missing line, an extra one or
  // another order fails the case.
  std::string expected_errors;
  for (const std::string& line : report_case.errors) {
    expected_errors += with_directory(line, work.string()) + "\n";
  }
  // Each captured case without gnuplot ends with this same line, so it is added here and left out
  // of the table. The cases with another output list it themselves, after the line about standard
  // output; adding it here too would expect it twice.
  if (!report_case.draws && report_case.output == e2e::Output::captured) {
    expected_errors += "gnuplot not found: no plots were made (the scripts are in " +
                       (work / "reports").string() + ")\n";
  }
  EXPECT_EQ(result.standard_error, expected_errors);
  if (!report_case.in_table.empty()) {
    EXPECT_NE(result.standard_output.find(report_case.in_table), std::string::npos)
        << result.standard_output;
  }
  // No temporary file is left anywhere.
  for (const char* folder : {"reports", "ParetoFront"}) {
    // The folder may be absent, and iterating over a missing one would throw.
    if (!fs::is_directory(work / folder)) continue;
    for (const auto& entry : fs::directory_iterator(work / folder)) {
      // The search covers the full path and not just the file name, so the scratch directory's own
      // name must not contain ".tmp." either.
      EXPECT_EQ(entry.path().string().find(".tmp."), std::string::npos) << entry.path();
    }
  }
  // Calling an empty std::function throws std::bad_function_call, hence the test first.
  if (report_case.also_check) report_case.also_check(work);
}

// A callable that does nothing, because the tests call damage unconditionally and a null one would
// throw.
Setup nothing() {
  return [](const fs::path&) {};
}

// Removes the shipped instance before calling make, since mkfifo and create_symlink fail on a path
// that exists. The callable is captured by value because it runs long after the table that built
// it has returned.
Setup replace_instance_by(std::function<void(const fs::path&)> make) {
  return [make](const fs::path& work) {
    fs::remove(work / instance_20);
    make(work / instance_20);
  };
}

// The text is gnuplot commands, run before the report's own script. "pause 60" outlasts a limit of
// 1 s, and "exit status 3" ends gnuplot before it reaches the script. Three print commands give
// three lines, of which the report quotes the first and counts the rest: "(and 2 more lines)".
Setup gnuplot_init_file(const std::string& text) {
  return [text](const fs::path& work) { write_text_file(work / "gnuplot_init", text); };
}

// Pictures and a script from an earlier report, which a failed plot must leave as they are.
const std::string earlier_picture = "an earlier picture\n";
// Writes the earlier files first and then applies the other damage, so one case can have both old
// plots and a misbehaving gnuplot. The three files get the same text, which no real plot has, so a
// rewritten one shows.
Setup earlier_plots_and(Setup then) {
  return [then](const fs::path& work) {
    fs::create_directory(work / "reports");
    for (const char* file : {"fronts_20jobs.svg", "fronts_20jobs.png", "fronts_20jobs.gp"}) {
      write_text_file(work / "reports" / file, earlier_picture);
    }
    then(work);
  };
}

// The script is compared as well as the pictures: a failed plot must not leave a new .gp beside
// old pictures.
void expect_earlier_plots(const fs::path& work) {
  for (const char* file : {"fronts_20jobs.svg", "fronts_20jobs.png", "fronts_20jobs.gp"}) {
    EXPECT_EQ(read_text_file(work / "reports" / file), earlier_picture) << file;
  }
}

// Checks the contents and not mere existence, as the earlier placeholder files would pass for
// plots otherwise. The PNG must begin with its four signature bytes, and the script must name the
// final SVG as its output.
void expect_new_plots(const fs::path& work) {
  EXPECT_EQ(read_text_file(work / "reports/fronts_20jobs.png").substr(0, 4), "\x89PNG");
  EXPECT_NE(read_text_file(work / "reports/fronts_20jobs.svg").find("<svg"), std::string::npos);
  EXPECT_NE(
      read_text_file(work / "reports/fronts_20jobs.gp").find("set output \"fronts_20jobs.svg\""),
      std::string::npos);
}

// In the cases that lose a front or an instance, in_table still asks for table text: one bad file
// sets the exit status to 1 but must not suppress the table.
std::vector<ReportCase> report_cases() {
  const std::string instance = "<dir>/" + instance_20;
  return {
      {"SoundDirectory", nothing(), false, 0, {}, "union points"},
      {"InstanceIsAFifo",
       replace_instance_by(
           [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }),
       false,
       1,
       {instance + ": cannot open: a FIFO, not a regular file"},
       "Fun_type"},
      {"InstanceIsAnEndlessDevice",
       replace_instance_by([](const fs::path& file) { fs::create_symlink("/dev/zero", file); }),
       false,
       1,
       {instance + ": cannot open: a device, not a regular file"},
       "Fun_type"},
      {"InstanceWithAGigabyteAfterItsValues",
       [](const fs::path& work) {
         // Extends the file by 2^30 = 1073741824 bytes that read as zeros, normally without using
         // the disk space. The instance's values stay in front, so the report must succeed without
         // a message.
         fs::resize_file(work / instance_20,
                         fs::file_size(work / instance_20) + (std::uintmax_t{1} << 30));
       },
       false,
       0,
       {},
       "Fun_type"},
      {"FrontWithBlankLinesAtTheEnd",
       [](const fs::path& work) {
         write_text_file(work / front_20, read_text_file(work / front_20) + "\n\r\n\n");
       },
       false,
       0,
       {},
       "       3    20            1       7"},
      {"FrontLargerThan256MB",
       [](const fs::path& work) { fs::resize_file(work / front_20, std::uintmax_t{300} << 20); },
       false,
       1,
       {"<dir>/" + front_20 + ": cannot read: larger than 268435456 bytes; file skipped"},
       "Fun_type"},
      // Times of 99 give a lower bound of 39 x 99 = 3861, above every makespan of the front.
      {"BestMakespanBelowTheLowerBound",
       [](const fs::path& work) {
         // Writes 20 x 20 + 20 = 420 values, all 99. The bound of 39 times is one machine's 20
         // jobs plus one job's time on the 19 other machines. The table then shows (2372 - 3861) /
         // 3861 = -38.57 %.
         std::string text;
         for (int i = 0; i < 20 * 20 + 20; ++i) text += "99\n";
         write_text_file(work / instance_20, text);
       },
       false,
       1,
       {front_20 + ": best makespan 2372 lies below the lower bound 3861 of the 20-job instance"},
       "-38.57 below bound"},
      {"TableOnFullDevice",
       nothing(),
       false,
       1,
       {"standard output: cannot write: No space left on device",
        "gnuplot not found: no plots were made (the scripts are in <dir>/reports)"},
       "",
       nullptr,
       e2e::Output::full_device},
      {"TableIntoAPipeWithoutReader",
       nothing(),
       false,
       1,
       {"standard output: cannot write: Broken pipe",
        "gnuplot not found: no plots were made (the scripts are in <dir>/reports)"},
       "",
       nullptr,
       e2e::Output::pipe_without_reader},
      {"GnuplotThatNeverFinishes",
       earlier_plots_and(gnuplot_init_file("pause 60\n")),
       true,
       1,
       {"<dir>/reports/fronts_20jobs.gp: gnuplot stopped after 1 s without finishing; the earlier "
        "plots are kept"},
       "Fun_type",
       expect_earlier_plots,
       e2e::Output::captured,
       {"--plot-time-limit", "1"},
       true},
      {"GnuplotThatFails",
       earlier_plots_and(
           gnuplot_init_file("print \"giving up\"\nprint \"for good\"\nexit status 3\n")),
       true,
       1,
       {"<dir>/reports/fronts_20jobs.gp: gnuplot failed (exit status 3): giving up (and 1 more "
        "lines); the earlier plots are kept"},
       "Fun_type",
       expect_earlier_plots,
       e2e::Output::captured,
       {},
       true},
      {"GnuplotWithManyLinesOfWarnings",
       earlier_plots_and(
           gnuplot_init_file("print \"first warning\"\nprint \"second\"\nprint \"third\"\n")),
       true,
       0,
       {"<dir>/reports/fronts_20jobs.gp: gnuplot: first warning (and 2 more lines)"},
       "plot: ",
       expect_new_plots,
       e2e::Output::captured,
       {},
       true},
  };
}

// GoogleTest appends this to the test's name, so the names in the table must be unique and made of
// letters, digits and underscores.
std::string case_name(const ::testing::TestParamInfo<ReportCase>& info) {
  return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Report, DamagedReportDirectory, ::testing::ValuesIn(report_cases()),
                         case_name);

// The study report (karvo_report on results folders) on a small results folder karvo_sweep
// writes, once for every damage of the table below: the exit status, the exact standard-error
// lines, what the table says and what is left behind.

const std::string study_plan =
    "[experiment]\nresults = \"results/small\"\nfun_types = [3]\npopulation_sizes = [20]\n"
    "replications = 2\nsnapshots = [200]\n[algorithm]\nevaluation_budget = 1000\n"
    "[[instance]]\ntaillard = \"ta001\"\n";

// The sweep's folder, made once and copied for each case.
const fs::path& swept_study() {
  // Declared before results, whose initialiser writes into it. Being static, it keeps the swept
  // folder on disk until the test program ends, not just until the first case is done.
  static const TemporaryDirectory directory;
  static const fs::path results = [] {
    write_text_file(directory.path() / "plan.toml", study_plan);
    const ProgramResult sweep =
        e2e::run_program(KARVO_SWEEP_PROGRAM, directory.path(), {"plan.toml"});
    // A static whose initialiser throws stays uninitialised, so each later case tries the sweep
    // again and fails with the sweep's own error, not with a puzzling one about a missing folder.
    if (sweep.exit_status != 0)
      throw std::runtime_error("the sweep failed: " + sweep.standard_error);
    return directory.path() / "results/small";
  }();
  return results;
}

// One row of the study table, filled by position like ReportCase. A case that sets only
// environment must still give draws before it.
struct StudyCase {
  std::string name;
  Setup damage;  // on the working directory, which holds results/small
  // The whole command line, with nothing added. Paths in it are relative to the working directory,
  // and the report repeats them in that form in its messages.
  std::vector<std::string> arguments;
  int exit_status;
  // The exact standard-error lines, with "<dir>" standing for the working directory.
  std::vector<std::string> errors;
  std::string in_table;  // text the standard output must hold; empty for none
  Setup also_check = nullptr;
  bool draws = false;  // with gnuplot on the PATH; otherwise none, so that no plot is tried
  std::vector<std::string> environment = {};  // "NAME=value", "<dir>" the working directory
};

void PrintTo(const StudyCase& study_case, std::ostream* out) {
  *out << study_case.name;
}

class DamagedStudy : public ::testing::TestWithParam<StudyCase> {};

// Works on a private copy of the swept folder, so damage in one case does not reach the next.
// Besides the error lines, most cases pin the number of runs the table counts, which shows whether
// a bad or repeated run was left out.
TEST_P(DamagedStudy, ReportsEveryProblemInOneLineAndCountsEachRunOnce) {
  const StudyCase& study_case = GetParam();
  if (study_case.draws && !has_gnuplot()) GTEST_SKIP() << "gnuplot is not installed";
  const TemporaryDirectory directory;
  const fs::path work = directory.path() / "work";
  // The parent has to exist first, as the recursive copy creates results/small but not the folders
  // above it.
  fs::create_directories(work / "results");
  fs::copy(swept_study(), work / "results/small", fs::copy_options::recursive);
  fs::create_directory(directory.path() / "no_programs");
  study_case.damage(work);
  e2e::RunOptions options;
  options.arguments = study_case.arguments;
  if (!study_case.draws) {
    options.environment.push_back("PATH=" + (directory.path() / "no_programs").string());
  }
  // A variable may hold a path in the working directory, whose name is known only now, so "<dir>"
  // is filled in here as in the error lines.
  for (const std::string& variable : study_case.environment) {
    options.environment.push_back(with_directory(variable, work.string()));
  }
  const ProgramResult result = e2e::run_program_with(KARVO_REPORT_PROGRAM, work, options);
  EXPECT_EQ(result.exit_status, study_case.exit_status);
  // Unlike the first test, nothing is added for a missing gnuplot: a case that gets as far as the
  // pictures lists no_pictures itself, and one whose options are refused does not.
  std::string expected_errors;
  for (const std::string& line : study_case.errors) {
    expected_errors += with_directory(line, work.string()) + "\n";
  }
  EXPECT_EQ(result.standard_error, expected_errors);
  if (!study_case.in_table.empty()) {
    EXPECT_NE(result.standard_output.find(study_case.in_table), std::string::npos)
        << result.standard_output;
  }
  if (study_case.also_check) study_case.also_check(work);
}

// Serves both as the path to damage and as the start of the expected message, because the report
// is given results/small as a relative path.
const std::string front_1 = "results/small/ta001_F3_P20_R1.dat";
const std::string front_2 = "results/small/ta001_F3_P20_R2.dat";
// Names the reports folder inside results/small, also in the cases that pass a second folder after
// it.
const std::string no_pictures =
    "gnuplot not found: no pictures were made (the scripts are in results/small/reports)";

// Frees the name of run 1's front before make puts something else there; creating a directory or a
// link over the existing file would fail.
Setup replace_front(std::function<void(const fs::path&)> make) {
  return [make](const fs::path& work) {
    fs::remove(work / front_1);
    make(work / front_1);
  };
}

// For the cases whose options are refused: they must stop before even the empty reports folder is
// made.
void expect_no_reports(const fs::path& work) {
  EXPECT_FALSE(fs::exists(work / "results/small/reports"));
}

// Rewrites the first schedule of run 1 with its jobs in reverse order, and its record and
// runs.csv to match, as a forger would: only the check of the schedules against the instance
// can tell.
void forge_schedule(const fs::path& work) {
  // With the record made to match, the byte count that gives away an emptied or swapped front no
  // longer does. What remains is to recompute the line from the instance: the reversed jobs give
  // 1565 and 1114 where the line says 1324 and 534.
  e2e::forge_first_schedule(work / "results/small", "ta001_F3_P20_R1");
}

// The report must replace a link by a file of its own and not write through it: the target keeps
// its text, neither name is a link any more, and the picture is a real PNG.
void expect_outside_untouched(const fs::path& work) {
  EXPECT_EQ(read_text_file(work / "outside.txt"), "not the report's\n");
  EXPECT_FALSE(fs::is_symlink(work / "results/small/reports/index.html"));
  EXPECT_FALSE(fs::is_symlink(work / "results/small/reports/eaf_ta001.png"));
  EXPECT_EQ(read_text_file(work / "results/small/reports/eaf_ta001.png").substr(0, 4), "\x89PNG");
}

// The swept folder holds two runs, so "2 runs" in the table means both were counted once and "1
// runs" that the damaged one was left out. The cases that leave a run out all pass --partial and
// still expect exit status 1.
std::vector<StudyCase> study_cases() {
  const std::string small = "results/small";
  // Ends standard error where a --reference cannot be used, with exit status 1. A bad --hv-ref
  // exits with 2 and prints only its own line.
  const std::string last_line =
      "karvo_report: nothing was written, as the options could not be taken";
  return {
      {"SoundFolder", nothing(), {small}, 0, {no_pictures}, "1 results folder, 2 runs"},
      {"SameFolderTwice",
       nothing(),
       {small, small},
       1,
       {"results/small: the same folder as results/small; it is read once", no_pictures},
       "1 results folder, 2 runs"},
      {"FolderAndALinkToIt",
       [](const fs::path& work) { fs::create_directory_symlink("small", work / "results/alias"); },
       {small, "results/alias"},
       1,
       {"results/alias: the same folder as results/small; it is read once", no_pictures},
       "1 results folder, 2 runs"},
      {"ACopyOfTheFolder",
       [](const fs::path& work) {
         // The copies lie under other paths, so the report has to recognise the runs by what they
         // are. The table counts 2 folders but still 2 runs, and the messages name the file of the
         // folder given second.
         fs::copy(work / "results/small", work / "results/copy", fs::copy_options::recursive);
       },
       {small, "results/copy"},
       1,
       {"results/copy/ta001_F3_P20_R1.dat: the same run as results/small/ta001_F3_P20_R1.dat "
        "(instance, configuration, replication and starting state); it is counted once",
        "results/copy/ta001_F3_P20_R2.dat: the same run as results/small/ta001_F3_P20_R2.dat "
        "(instance, configuration, replication and starting state); it is counted once",
        no_pictures},
       "2 results folders, 2 runs"},
      {"ManifestRowsRepeated",
       [](const fs::path& work) {
         const std::string table = read_text_file(work / "results/small/runs.csv");
         write_text_file(work / "results/small/runs.csv",
                         table + table.substr(table.find('\n') + 1));
       },
       {small},
       1,
       {"results/small/runs.csv: line 4: run 1 again (line 2); it is read once",
        "results/small/runs.csv: line 5: run 2 again (line 3); it is read once", no_pictures},
       "1 results folder, 2 runs"},
      {"ManifestWithCrLfAndByteOrderMark",
       [](const fs::path& work) {
         std::string table = read_text_file(work / "results/small/runs.csv");
         // Starts with the three bytes of the UTF-8 byte order mark, then each "\n" becomes "\r\n"
         // and other bytes are kept. Neither change may cost a run or give a message.
         std::string crlf = "\xEF\xBB\xBF";
         for (const char c : table) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
         write_text_file(work / "results/small/runs.csv", crlf);
       },
       {small},
       0,
       {no_pictures},
       "1 results folder, 2 runs"},
      {"FrontEmptied",
       [](const fs::path& work) { write_text_file(work / front_1, ""); },
       {small, "--partial"},
       1,
       {front_1 + ": 0 bytes, the run's record says 10; it is not the file the run wrote; the run "
                  "is left out",
        no_pictures},
       "1 results folder, 1 runs"},
      {"FrontSwappedForTheOtherRuns",
       [](const fs::path& work) {
         // Run 2's front is well formed, but its 30 bytes do not match the 10 in run 1's record.
         fs::copy_file(work / front_2, work / front_1, fs::copy_options::overwrite_existing);
       },
       {small, "--partial"},
       1,
       {front_1 + ": 30 bytes, the run's record says 10; it is not the file the run wrote; the run "
                  "is left out",
        no_pictures},
       "1 results folder, 1 runs"},
      {"FrontIsADirectory",
       replace_front([](const fs::path& file) { fs::create_directory(file); }),
       {small, "--partial"},
       1,
       {front_1 + ": cannot open: a directory, not a regular file; the run is left out",
        no_pictures},
       "1 results folder, 1 runs"},
      {"FrontLinksToDevNull",
       replace_front([](const fs::path& file) { fs::create_symlink("/dev/null", file); }),
       {small, "--partial"},
       1,
       {front_1 + ": cannot open: a device, not a regular file; the run is left out", no_pictures},
       "1 results folder, 1 runs"},
      {"SnapshotsDeleted",
       [](const fs::path& work) {
         // The run's final front is intact here; losing its snapshot file alone is enough to leave
         // the run out of the study.
         fs::remove(work / "results/small/snapshots/ta001_F3_P20_R2.dat");
       },
       {small, "--partial"},
       1,
       {"results/small/snapshots/ta001_F3_P20_R2.dat: cannot open: No such file or directory; "
        "the run is left out",
        no_pictures},
       "1 results folder, 1 runs"},
      // A front its own schedules disprove counts in no statistic (once it counted in all).
      {"ScheduleThatIsNotItsPoint",
       forge_schedule,
       {small, "--partial"},
       1,
       {"results/small/ta001_F3_P20_R1.schedules: line 1: the jobs give makespan 1565 and "
        "tardiness 1114, the line says 1324 and 534; the run is left out",
        no_pictures},
       "1 results folder, 1 runs"},
      {"IndexAndPictureAreLinksOutside",
       [](const fs::path& work) {
         // Both links point at this file, so writing through either of them would change its text.
         write_text_file(work / "outside.txt", "not the report's\n");
         fs::create_directory(work / "results/small/reports");
         fs::create_symlink(work / "outside.txt", work / "results/small/reports/index.html");
         fs::create_symlink(work / "outside.txt", work / "results/small/reports/eaf_ta001.png");
       },
       {small},
       0,
       {},
       "1 results folder, 2 runs",
       expect_outside_untouched,
       true},
      {"HypervolumeReferenceTooLarge",
       nothing(),
       {small, "--hv-ref", "1e200"},
       2,
       {"karvo_report: --hv-ref: --hv-ref must be a finite number above 1 (the normalised nadir) "
        "and at most 1e100 (see --help)"},
       "",
       expect_no_reports},
      {"HypervolumeReferenceNotANumber",
       nothing(),
       {small, "--hv-ref", "nan"},
       2,
       {"karvo_report: --hv-ref: --hv-ref must be a finite number above 1 (the normalised nadir) "
        "and at most 1e100 (see --help)"},
       "",
       expect_no_reports},
      {"ConfigurationNameWithPercentNewlineAndTeX",
       nothing(),
       {small, "--label", "F3_P20=50% \"x\"\n\\ ^~ $#&_{}"},
       0,
       {},
       "50% \"x\"\\x0a\\ ^~ $#&_{}",
       [](const fs::path& work) {
         // The label holds characters that are special to TeX. The table must escape each of them
         // and turn the newline into a space, while standard output shows that newline as \x0a.
         const fs::path reports = work / "results/small/reports";
         EXPECT_NE(read_text_file(reports / "table_hypervolume.tex")
                       .find("50\\% \\texttt{\\char34}x\\texttt{\\char34} \\textbackslash{} "
                             "\\textasciicircum{}"
                             "\\textasciitilde{} \\$\\#\\&\\_\\{\\}"),
                   std::string::npos);
         // One picture of each kind, each in a different format, shows that the label did not
         // break the gnuplot scripts either.
         for (const char* picture : {"eaf_ta001.svg", "boxplots_ta001.pdf", "gantt_ta001.png"}) {
           EXPECT_TRUE(fs::exists(reports / picture)) << picture;
         }
       },
       true},
      {"InstanceDataNotThoseRecorded",
       [](const fs::path& work) {
         std::string plan = read_text_file(work / "results/small/plan.toml");
         // 12 is the length of the searched text, checksum = " with its opening quote, so the
         // position is that of the first digit. Sixteen digits replace sixteen, which keeps the
         // closing quote and the rest of the plan in place.
         const std::size_t checksum = plan.find("checksum = \"") + 12;
         plan.replace(checksum, 16, "0123456789abcdef");
         write_text_file(work / "results/small/plan.toml", plan);
       },
       {small},
       1,
       {"ta001: its data (checksum 0123456789abcdef) are not those of the built-in instance "
        "ta001; its reference front is left out, and its published makespan bounds go by its "
        "processing times",
        "ta001: its data are not those the results folder's plan.toml records; instance ta001 "
        "has no lower bound and its schedules are not checked",
        no_pictures},
       "1 results folder, 2 runs"},
      {"ReferenceForAnInstanceWithControlBytes",
       nothing(),
       {small, "--reference", "ta\x1b[2J=ref.dat"},
       1,
       {"ref.dat: --reference: the study has no instance 'ta\\x1b[2J'", last_line},
       "",
       expect_no_reports},
      {"ReferenceThatCannotBeRead",
       [](const fs::path& work) { write_text_file(work / "ref.dat", "1300 800\n1250 x\n"); },
       {small, "--reference", "ta001=ref.dat"},
       1,
       {"ref.dat: line 2: 'x' is not a finite number", last_line},
       "",
       expect_no_reports},
      // The shipped fronts of Taillard's instances, here a folder of one front.
      {"TaillardReferenceFronts",
       [](const fs::path& work) {
         fs::create_directory(work / "fronts");
         // The front is named after its instance, which is how the report finds it in the folder
         // that KARVO_REFERENCE_FRONTS gives.
         write_text_file(work / "fronts/ta001.dat", "# ta001\n1278 0\n");
       },
       {small, "--reference", "taillard"},
       0,
       {no_pictures},
       "ta001         ta001.dat                   1",
       [](const fs::path& work) {
         const std::string csv = read_text_file(work / "results/small/reports/bounds.csv");
         // The printed table shows just ta001.dat, while bounds.csv must hold the full path, so
         // that a reader can tell which folder the front came from.
         EXPECT_NE(csv.find((work / "fronts/ta001.dat").string()), std::string::npos) << csv;
         // Its one point is both ideal and nadir: it spans the whole box below (1.1, 1.1).
         EXPECT_NE(csv.find(",reference set,1.21\n"), std::string::npos) << csv;
       },
       false,
       {"KARVO_REFERENCE_FRONTS=<dir>/fronts"}},
      {"TaillardReferenceFrontsMissing",
       nothing(),
       {small, "--reference", "taillard"},
       1,
       {"<dir>/no-fronts/ta001.dat: cannot open: No such file or directory", last_line},
       "",
       expect_no_reports,
       false,
       {"KARVO_REFERENCE_FRONTS=<dir>/no-fronts"}},
  };
}

// The same naming rule as for case_name: unique names of letters, digits and underscores.
std::string study_case_name(const ::testing::TestParamInfo<StudyCase>& info) {
  return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(StudyReport, DamagedStudy, ::testing::ValuesIn(study_cases()),
                         study_case_name);

}  // namespace

}  // namespace karvo
