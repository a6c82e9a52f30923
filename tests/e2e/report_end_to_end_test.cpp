// Runs the real karvo_report on a working directory holding the fronts KARVO writes on the
// shipped data (the committed golden ones) and its instances, once for every damage of the table
// below: the exit status, the exact standard-error lines and what it leaves in reports/.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/e2e/program_runner.hpp"
#include "tests/support/scratch_directory.hpp"

namespace karvo {

namespace fs = std::filesystem;
using e2e::ProgramResult;

namespace {

const fs::path experiment_directory = KARVO_EXPERIMENT_DIRECTORY;
const fs::path golden_fronts = fs::path(KARVO_GOLDEN_DIRECTORY) / "KARVO";
const std::string instance_20 = "instances/20job20machine_instance.dat";
const std::string front_20 = "ParetoFront/flowshop_KARVO_F3_20_1.dat";

bool has_gnuplot() {
  for (const char* directory : {"/usr/bin", "/usr/local/bin", "/bin"}) {
    if (fs::exists(fs::path(directory) / "gnuplot")) return true;
  }
  return false;
}

using Setup = std::function<void(const fs::path& work)>;

struct ReportCase {
  std::string name;
  Setup damage;
  bool draws;  // with gnuplot on the PATH; otherwise with none, so that no plot is tried
  int exit_status;
  // The exact standard-error lines, with "<dir>" standing for the working directory.
  std::vector<std::string> errors;
  std::string in_table;  // text the standard output must hold; empty for none
  Setup also_check = nullptr;
  e2e::Output output = e2e::Output::captured;
  std::vector<std::string> arguments = {};
  bool only_20_jobs = false;  // the other fronts removed, one plot to draw
};

void PrintTo(const ReportCase& report_case, std::ostream* out) {
  *out << report_case.name;
}

std::string with_directory(std::string line, const std::string& work) {
  for (std::size_t at; (at = line.find("<dir>")) != std::string::npos;) line.replace(at, 5, work);
  return line;
}

class DamagedReportDirectory : public ::testing::TestWithParam<ReportCase> {};

TEST_P(DamagedReportDirectory, ReportsEveryProblemInOneLineAndNeverBlocksOrAborts) {
  const ReportCase& report_case = GetParam();
  if (report_case.draws && !has_gnuplot()) GTEST_SKIP() << "gnuplot is not installed";
  const TemporaryDirectory directory;
  const fs::path work = directory.path() / "work";
  e2e::prepare_working_directory(experiment_directory, work);
  for (const auto& entry : fs::directory_iterator(golden_fronts)) {
    const std::string name = entry.path().filename().string();
    if (name.ends_with(".dat") && (!report_case.only_20_jobs || name.find("_20_") != name.npos)) {
      fs::copy_file(entry.path(), work / "ParetoFront" / name);
    }
  }
  fs::create_directory(directory.path() / "home");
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
  fs::create_directory(work / "home");
  if (fs::exists(work / "gnuplot_init")) fs::rename(work / "gnuplot_init", work / "home/.gnuplot");
  const ProgramResult result = e2e::run_program_with(KARVO_REPORT_PROGRAM, work, options);

  EXPECT_EQ(result.exit_status, report_case.exit_status);
  std::string expected_errors;
  for (const std::string& line : report_case.errors) {
    expected_errors += with_directory(line, work.string()) + "\n";
  }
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
    if (!fs::is_directory(work / folder)) continue;
    for (const auto& entry : fs::directory_iterator(work / folder)) {
      EXPECT_EQ(entry.path().string().find(".tmp."), std::string::npos) << entry.path();
    }
  }
  if (report_case.also_check) report_case.also_check(work);
}

Setup nothing() {
  return [](const fs::path&) {};
}

Setup replace_instance_by(std::function<void(const fs::path&)> make) {
  return [make](const fs::path& work) {
    fs::remove(work / instance_20);
    make(work / instance_20);
  };
}

Setup gnuplot_init_file(const std::string& text) {
  return [text](const fs::path& work) { write_text_file(work / "gnuplot_init", text); };
}

// Pictures and a script from an earlier report, which a failed plot must leave as they are.
const std::string earlier_picture = "an earlier picture\n";
Setup earlier_plots_and(Setup then) {
  return [then](const fs::path& work) {
    fs::create_directory(work / "reports");
    for (const char* file : {"fronts_20jobs.svg", "fronts_20jobs.png", "fronts_20jobs.gp"}) {
      write_text_file(work / "reports" / file, earlier_picture);
    }
    then(work);
  };
}

void expect_earlier_plots(const fs::path& work) {
  for (const char* file : {"fronts_20jobs.svg", "fronts_20jobs.png", "fronts_20jobs.gp"}) {
    EXPECT_EQ(read_text_file(work / "reports" / file), earlier_picture) << file;
  }
}

void expect_new_plots(const fs::path& work) {
  EXPECT_EQ(read_text_file(work / "reports/fronts_20jobs.png").substr(0, 4), "\x89PNG");
  EXPECT_NE(read_text_file(work / "reports/fronts_20jobs.svg").find("<svg"), std::string::npos);
  EXPECT_NE(
      read_text_file(work / "reports/fronts_20jobs.gp").find("set output \"fronts_20jobs.svg\""),
      std::string::npos);
}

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

std::string case_name(const ::testing::TestParamInfo<ReportCase>& info) {
  return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Report, DamagedReportDirectory, ::testing::ValuesIn(report_cases()),
                         case_name);

}  // namespace

}  // namespace karvo
